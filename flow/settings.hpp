#pragma once

#include <array>
#include <string>
#include <string_view>

// What a carer chooses on the settings screen, kept beside the player's log.
// The defaults are the game as it always was.
struct GameSettings {
    bool high_contrast = false;
    // After a wrong answer the player tries once more, the option chosen ruled
    // out; after a second wrong try the answer is shown before the game goes on.
    bool try_again = false;
    // The questions missed in a level come back once after its own, and the
    // words still missed open the next session as a warm-up.
    bool review_missed = false;

    friend bool operator==(const GameSettings&, const GameSettings&) = default;
};

// The settings screen's toggles, in the order they are shown. `file_key` names
// the value in the settings file.
struct SettingToggle {
    std::string_view text_key; // its label among the game's texts
    std::string_view file_key;
    bool GameSettings::*value;
};

inline constexpr std::array<SettingToggle, 3> SETTING_TOGGLES{{
    {"setting_high_contrast", "high_contrast", &GameSettings::high_contrast},
    {"setting_try_again", "try_again", &GameSettings::try_again},
    {"setting_review_missed", "review_missed", &GameSettings::review_missed},
}};

// As the settings file holds them: one "key=value" line each, 1 or 0.
[[nodiscard]] std::string settings_text(const GameSettings& settings);
// A line that is not one of ours, or not whole, is passed over: a damaged file
// gives `defaults` for what it lost and keeps what it still says.
[[nodiscard]] GameSettings parse_settings(std::string_view text, const GameSettings& defaults = {});
