/*
 * Looks up the game's texts by scanning the table in order, and cuts the guide text into lines for
 * drawing.
 */
#include "content/language.hpp"

#include <algorithm>

std::string LanguageManager::get_text(std::string_view key) const
{
    const auto found = std::find_if(TRANSLATIONS.begin(), TRANSLATIONS.end(),
                                    [key](const TextEntry& entry) { return entry.first == key; });
    if (found == TRANSLATIONS.end()) {
        missing_keys.emplace(key);
        return std::string(key);
    }
    return std::string(found->second);
}

std::string LanguageManager::toggle_language()
{
    current_language = "ko";
    return "한글 안내를 사용합니다.";
}

const std::vector<std::string>& license_lines()
{
    // Split once, on the first call; later calls return the same list.
    static const std::vector<std::string> lines = [] {
        std::vector<std::string> split;
        std::string_view rest = LICENSE_TEXT;
        // A final line feed leaves nothing behind it, so no extra empty line is added.
        while (!rest.empty()) {
            const std::size_t end = rest.find('\n');
            split.emplace_back(rest.substr(0, end));
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        }
        return split;
    }();
    return lines;
}
