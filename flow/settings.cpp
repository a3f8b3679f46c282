/*
 * Converts the settings to file text and back, and to the rows that are shown. Writing, reading
 * and showing all walk SETTING_TOGGLES through its member pointers, so a toggle added to that
 * table needs no change here, while the weekly goal, a number, is handled separately each time.
 * `key_value_lines` does the splitting for `parse_settings` and for the review book.
 */
#include "flow/settings.hpp"

#include <charconv>

std::string settings_text(const GameSettings& settings)
{
    std::string text;
    for (const SettingToggle& toggle : SETTING_TOGGLES) {
        text.append(toggle.file_key).append(settings.*toggle.value ? "=1\n" : "=0\n");
    }
    text.append("weekly_goal=").append(std::to_string(settings.weekly_goal)).append("\n");
    return text;
}

int next_weekly_goal(int minutes)
{
    // Relies on the choices ascending: 45 gives 60, while 180 or more finds nothing larger and
    // wraps to the first, 0.
    for (const int choice : WEEKLY_GOAL_CHOICES) {
        if (choice > minutes) {
            return choice;
        }
    }
    return WEEKLY_GOAL_CHOICES.front();
}

std::vector<SettingLine> setting_lines(const GameSettings& settings, const LanguageManager& texts)
{
    std::vector<SettingLine> lines;
    for (const SettingToggle& toggle : SETTING_TOGGLES) {
        const bool on = settings.*toggle.value;
        lines.push_back({texts.get_text(toggle.text_key), on, texts.get_text(on ? "setting_on" : "setting_off")});
    }
    const bool goal = settings.weekly_goal > 0;
    lines.push_back({texts.get_text("setting_weekly_goal"), goal,
                     goal ? std::to_string(settings.weekly_goal) + "분" : texts.get_text("setting_off"), true});
    return lines;
}

std::vector<std::pair<std::string_view, std::string_view>> key_value_lines(std::string_view text)
{
    // As leniently as the log: a byte-order mark that an editor put in front,
    // and lines ended by CR LF, LF or CR alone.
    constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
    if (text.substr(0, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK) {
        text.remove_prefix(BYTE_ORDER_MARK.size());
    }
    // The pairs are views into the caller's text, which must outlive them.
    std::vector<std::pair<std::string_view, std::string_view>> pairs;
    while (!text.empty()) {
        const std::size_t end = text.find_first_of("\r\n");
        const std::string_view line = text.substr(0, end);
        // For "a=1\r\nb=2", `end` is 3 and `next` is 4, then 5 once the LF is taken as part of the
        // same line end.
        std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end != std::string_view::npos && text[end] == '\r' && next < text.size() && text[next] == '\n') {
            ++next;
        }
        text.remove_prefix(next);
        // Only the first "=" splits, so a value may contain more of them.
        const std::size_t equals = line.find('=');
        if (equals != std::string_view::npos) {
            pairs.emplace_back(line.substr(0, equals), line.substr(equals + 1));
        }
    }
    return pairs;
}

GameSettings parse_settings(std::string_view text, const GameSettings& defaults)
{
    GameSettings settings = defaults;
    for (const auto& [key, value] : key_value_lines(text)) {
        for (const SettingToggle& toggle : SETTING_TOGGLES) {
            if (key == toggle.file_key && (value == "0" || value == "1")) {
                settings.*toggle.value = value == "1";
            }
        }
        int minutes = 0;
        // Tried on every line, but used only under the goal's key. Trailing characters, overflow
        // or a value above LONGEST_WEEKLY_GOAL leave the goal as it was; a later valid line
        // replaces an earlier one.
        const auto [end_of_number, error] = std::from_chars(value.data(), value.data() + value.size(), minutes);
        if (key == "weekly_goal" && !value.empty() && error == std::errc() &&
            end_of_number == value.data() + value.size() && minutes >= 0 && minutes <= LONGEST_WEEKLY_GOAL) {
            settings.weekly_goal = minutes;
        }
    }
    return settings;
}
