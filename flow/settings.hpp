#pragma once

#include "content/language.hpp"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
    // Questions come from the large bank, sentences met least recently first,
    // none twice in a game.
    bool wide_bank = false;
    // Minutes of practice a week the carer aims at; 0: no goal.
    int weekly_goal = 0;

    friend bool operator==(const GameSettings&, const GameSettings&) = default;
};

// The settings screen's toggles, in the order they are shown. `file_key` names
// the value in the settings file.
struct SettingToggle {
    std::string_view text_key; // its label among the game's texts
    std::string_view file_key;
    bool GameSettings::*value;
};

inline constexpr std::array<SettingToggle, 4> SETTING_TOGGLES{{
    {"setting_high_contrast", "high_contrast", &GameSettings::high_contrast},
    {"setting_try_again", "try_again", &GameSettings::try_again},
    {"setting_review_missed", "review_missed", &GameSettings::review_missed},
    {"setting_wide_bank", "wide_bank", &GameSettings::wide_bank},
}};

// The weekly goal's choices in the order a tap steps through them, back to none.
inline constexpr std::array<int, 6> WEEKLY_GOAL_CHOICES{0, 30, 60, 90, 120, 180};
// The most a goal may be: every minute of a week.
inline constexpr int LONGEST_WEEKLY_GOAL = 7 * 24 * 60;
// The settings screen's rows: the toggles, then the weekly goal.
inline constexpr std::size_t WEEKLY_GOAL_ROW = SETTING_TOGGLES.size();
inline constexpr std::size_t SETTING_ROWS = SETTING_TOGGLES.size() + 1;
// The choice after `minutes` (a goal between two choices goes to the next one).
[[nodiscard]] int next_weekly_goal(int minutes);

// One row as the settings screen and the page show it: a toggle, or a choice
// that a tap steps on.
struct SettingLine {
    std::string label;
    bool on = false;
    std::string state_text;
    bool choice = false;

    friend bool operator==(const SettingLine&, const SettingLine&) = default;
};
[[nodiscard]] std::vector<SettingLine> setting_lines(const GameSettings& settings, const LanguageManager& texts);

// The "key=value" lines of a kept file, CR LF, LF or CR alone, after a byte-order mark if
// there is one; lines without "=" are passed over.
[[nodiscard]] std::vector<std::pair<std::string_view, std::string_view>> key_value_lines(std::string_view text);

// As the settings file holds them: one "key=value" line each, 1 or 0 (the
// weekly goal in minutes).
[[nodiscard]] std::string settings_text(const GameSettings& settings);
// A line that is not one of ours, or not whole, is passed over: a damaged file
// gives `defaults` for what it lost and keeps what it still says.
[[nodiscard]] GameSettings parse_settings(std::string_view text, const GameSettings& defaults = {});
