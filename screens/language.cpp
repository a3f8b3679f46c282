/*
 * Finds texts by a linear search of TRANSLATIONS; an unknown key comes back as its own text.
 * Toggling sets "ko" whatever was set before.
 */
#include "screens/language.hpp"

#include <algorithm>

std::string LanguageManager::get_text(std::string_view key) const
{
    const auto found = std::find_if(TRANSLATIONS.begin(), TRANSLATIONS.end(),
                                    [key](const TextEntry& entry) { return entry.first == key; });
    return std::string(found == TRANSLATIONS.end() ? key : found->second);
}

std::string LanguageManager::toggle_language()
{
    current_language = "ko";
    return "한글 안내를 사용합니다.";
}
