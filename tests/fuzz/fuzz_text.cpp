// wrap_text with a measuring stub, and _mask, on arbitrary UTF-8.

#include "base/utf8.hpp"
#include "content/levels.hpp"
#include "screens/senior_helpers.hpp"
#include "tests/fuzz/fuzz_input.hpp"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    // From -16 to 1004.
    const int max_width = static_cast<int>(input.byte()) * 4 - 16; // negative widths too
    const int char_width = input.byte() % 40;
    // From -2 to 5, so the mask is also asked to hide a negative number of letters.
    const int hide_count = static_cast<int>(input.byte() % 8) - 2;
    const std::string text = input.rest();

    const auto measure = [char_width](std::string_view line) {
        // Counts code points, not bytes: with a char_width of 10, "가나" measures 20 although it
        // takes six bytes. A char_width of 0 makes every line fit any width that is not negative.
        return static_cast<int>(code_point_count(line)) * char_width;
    };
    const std::vector<std::string> lines = wrap_text(text, measure, max_width);
    if (lines.empty()) {
        std::abort(); // never empty
    }
    std::size_t paragraphs = 1;
    for (const char c : text) {
        // Blank paragraphs count too: "a\n\nb" has two line breaks, so at least three lines must
        // come back.
        paragraphs += c == '\n' ? 1 : 0;
    }
    if (lines.size() < paragraphs) {
        std::abort(); // at least one line per paragraph
    }
    for (const std::string& line : lines) {
        if (line.find('\n') != std::string::npos || (!line.empty() && (line.front() == ' ' || line.back() == ' '))) {
            std::abort();
        }
        // A line holds several words only when it fits.
        if (line.find(' ') != std::string::npos && measure(line) > max_width) {
            std::abort();
        }
    }

    const std::string masked = LevelManager::_mask(text, hide_count);
    // Clamped before the cast, because a negative count would turn into a huge size_t.
    const std::size_t hidden = static_cast<std::size_t>(std::max(hide_count, 0));
    // Masking never shortens a word, but pads a short one: "가나" with 5 hidden gives 5 code points,
    // and with -2 it stays at 2.
    const std::size_t expected = std::max(hidden, code_point_count(text));
    if (code_point_count(masked) != expected) {
        std::abort();
    }
    return 0;
}
