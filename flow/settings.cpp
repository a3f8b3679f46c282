#include "flow/settings.hpp"

std::string settings_text(const GameSettings& settings)
{
    std::string text;
    for (const SettingToggle& toggle : SETTING_TOGGLES) {
        text.append(toggle.file_key).append(settings.*toggle.value ? "=1\n" : "=0\n");
    }
    return text;
}

GameSettings parse_settings(std::string_view text, const GameSettings& defaults)
{
    GameSettings settings = defaults;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            continue;
        }
        const std::string_view key = line.substr(0, equals);
        const std::string_view value = line.substr(equals + 1);
        for (const SettingToggle& toggle : SETTING_TOGGLES) {
            if (key == toggle.file_key && (value == "0" || value == "1")) {
                settings.*toggle.value = value == "1";
            }
        }
    }
    return settings;
}
