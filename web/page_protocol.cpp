/*
 * Turns the game's constants into text for the host page, either as a script with one frozen
 * global or by filling in names inside a page file. Both routes read the same constants, so the
 * canvas size and the ink and deep blue colours agree between them. Input that cannot be written
 * correctly throws std::invalid_argument, so the caller gets no partial text.
 */
#include "web/page_protocol.hpp"

#include "base/page_protocol.hpp"
#include "base/palette.hpp"
#include "log/shared_session_logger.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <stdexcept>
#include <utility>

namespace {

// The values are plain ASCII without quotes or backslashes: no escaping needed.
std::string js_quoted(std::string_view text)
{
    // The whole text is checked before any output is built. Bytes of a multi-byte UTF-8 character
    // lie above 0x7e, so a Korean value is refused here too.
    for (const char c : text) {
        if (c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e) {
            throw std::invalid_argument("a page value needs escaping");
        }
    }
    std::string out = "\"";
    out += text;
    out += '"';
    return out;
}

std::string browser_log_file()
{
    // Joined by hand with "/", since the path is for the browser and must not take the separator
    // of the system that runs the build.
    std::string path = "/";
    path += SESSION_LOG_FOLDER;
    path += '/';
    path += session_log_file_name(GAME_SESSION_NAME);
    return path;
}

std::string line_height_text()
{
    // %g writes 1.15 as "1.15", as JavaScript would.
    std::array<char, 16> text{};
    std::snprintf(text.data(), text.size(), "%g", OPTION_LINE_HEIGHT);
    return text.data();
}

std::array<std::pair<std::string_view, std::string>, 14> template_values()
{
    // The high-contrast look's colours, as the canvas draws them.
    const ColorTable& high = HIGH_CONTRAST_COLORS;
    // The array's length is written in the return type: a row too many does not compile, but a
    // length left too large would add an entry with an empty name.
    return {{
        {"CANVAS_WIDTH", std::to_string(PAGE_CANVAS_WIDTH)},
        {"CANVAS_HEIGHT", std::to_string(PAGE_CANVAS_HEIGHT)},
        {"CHART_WIDTH", std::to_string(PAGE_ACCURACY_CHART_WIDTH)},
        {"CHART_HEIGHT", std::to_string(PAGE_ACCURACY_CHART_HEIGHT)},
        {"DEEP_BLUE", css_hex(DEEP_BLUE)},
        {"INK", css_hex(COLORS.BLACK)},
        {"HC_INK", css_hex(high.BLACK)},
        {"HC_PAPER", css_hex(high.BACKGROUND)},
        {"HC_CARD", css_hex(high.PANEL)},
        {"HC_BORDER", css_hex(high.PANEL_BORDER)},
        {"HC_MUTED", css_hex(high.DARK_GRAY)},
        {"HC_RIGHT", css_hex(high.SUCCESS)},
        {"HC_WRONG", css_hex(high.ERROR)},
        {"HC_FOCUS", css_hex(high.ACCENT)},
    }};
}

} // namespace

std::string page_protocol_js()
{
    constexpr std::array<std::pair<std::string_view, std::string_view>, 9> words{{
        {"start", PAGE_ACTION_START},
        {"next", PAGE_ACTION_NEXT},
        {"menu", PAGE_ACTION_MENU},
        {"guide", PAGE_ACTION_GUIDE},
        {"optionPrefix", PAGE_ACTION_OPTION_PREFIX},
        {"settings", PAGE_ACTION_SETTINGS},
        {"settingPrefix", PAGE_ACTION_SETTING_PREFIX},
        {"labelPrefix", PAGE_ACTION_LABEL_PREFIX},
        {"namePrefix", PAGE_ACTION_NAME_PREFIX},
    }};
    // The inner object gets its own freeze because Object.freeze does not reach into nested
    // objects.
    std::string actions = "Object.freeze({ ";
    for (std::size_t i = 0; i < words.size(); ++i) {
        actions.append(words[i].first).append(": ").append(js_quoted(words[i].second));
        actions += i + 1 < words.size() ? ", " : " })";
    }
    // Each value here is already JavaScript source: numbers stand bare, strings have passed
    // js_quoted(), and the actions object is inserted whole.
    const std::array<std::pair<std::string_view, std::string>, 8> members{{
        {"canvasWidth", std::to_string(PAGE_CANVAS_WIDTH)},
        {"canvasHeight", std::to_string(PAGE_CANVAS_HEIGHT)},
        {"logFile", js_quoted(browser_log_file())},
        {"guideKicker", js_quoted(GUIDE_KICKER)},
        {"actions", actions},
        {"optionLineHeight", line_height_text()},
        {"ink", js_quoted(css_hex(COLORS.BLACK))},
        {"deepBlue", js_quoted(css_hex(DEEP_BLUE))},
    }};
    std::string out = "// Written by the build from the game's own values; the page reads them here.\n";
    out += "var JOGAKMAL_PAGE = Object.freeze({\n";
    for (std::size_t i = 0; i < members.size(); ++i) {
        out += "  ";
        out += members[i].first;
        out += ": ";
        out += members[i].second;
        out += i + 1 < members.size() ? ",\n" : "\n";
    }
    out += "});\n";
    return out;
}

std::string stamp_page_file(std::string_view text)
{
    constexpr std::string_view opening = "@JOGAKMAL_";
    // Kept for the whole call, as the search below returns iterators into it.
    const auto values = template_values();
    std::string out;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = text.find(opening, from);
        if (at == std::string_view::npos) {
            break;
        }
        const std::size_t name_start = at + opening.size();
        // The name runs to the next '@', wherever that is. In "a@JOGAKMAL_INK@b" the opening is at
        // 1, the name starts at 11, the closing is at 14 and the search goes on from 15.
        const std::size_t closing = text.find('@', name_start);
        if (closing == std::string_view::npos) {
            throw std::invalid_argument("an unclosed @JOGAKMAL_ name in a page file");
        }
        const std::string_view name = text.substr(name_start, closing - name_start);
        const auto found =
            std::find_if(values.begin(), values.end(), [&](const auto& entry) { return entry.first == name; });
        if (found == values.end()) {
            throw std::invalid_argument("an unknown page value: " + std::string(name));
        }
        // Copies the text since the last name, then the value. The search continues in the input,
        // so an inserted value is never scanned for names itself.
        out.append(text.substr(from, at - from));
        out += found->second;
        from = closing + 1;
    }
    // The rest after the last name; a text without names comes back unchanged.
    out.append(text.substr(from));
    return out;
}
