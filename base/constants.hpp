#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

// The game's compiled-in settings. Everything here is fixed; only the screen and
// font sizes depend on the machine (see app/constants.hpp).

struct Color {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;

    friend bool operator==(const Color&, const Color&) = default;
};

// Keys are names, not descriptions: BLACK is a dark slate, SOFT_BLUE an off-white.
struct ColorTable {
    Color WHITE;
    Color BLACK;
    Color DARK_GRAY;
    Color LIGHT_GRAY;
    Color BACKGROUND;
    Color PANEL;
    Color PANEL_BORDER;
    Color SUCCESS;
    Color ERROR;
    Color ACCENT;
    Color HEADER;
    Color SOFT_BLUE;
};

inline constexpr ColorTable COLORS{
    .WHITE = {255, 255, 255},
    .BLACK = {48, 50, 62},
    .DARK_GRAY = {106, 110, 128},
    .LIGHT_GRAY = {236, 238, 246},
    .BACKGROUND = {250, 250, 246},
    .PANEL = {243, 243, 234},
    .PANEL_BORDER = {180, 180, 158},
    .SUCCESS = {73, 171, 112},
    .ERROR = {215, 95, 95},
    .ACCENT = {250, 191, 96},
    .HEADER = {124, 126, 100},
    .SOFT_BLUE = {244, 244, 236},
};

enum class GameState {
    MENU,
    PLAYING,
    FEEDBACK,
    LEVEL_COMPLETE,
    GAME_COMPLETE,
    LICENSE,
    RECORDS,
    SETTINGS,
    PLAYERS,
    NAME_ENTRY
};

struct GameStateEntry {
    GameState state;
    std::string_view stored_value;
};

// States are only compared with one another; the stored values never leave the program.
inline constexpr std::array<GameStateEntry, 10> GAME_STATES{{
    {GameState::MENU, "menu"},
    {GameState::PLAYING, "playing"},
    {GameState::FEEDBACK, "feedback"},
    {GameState::LEVEL_COMPLETE, "level_complete"},
    {GameState::GAME_COMPLETE, "game_complete"},
    {GameState::LICENSE, "license"},
    {GameState::RECORDS, "records"},
    {GameState::SETTINGS, "settings"},
    {GameState::PLAYERS, "players"},
    {GameState::NAME_ENTRY, "name_entry"},
}};

inline constexpr int FPS = 60;
inline constexpr int TOTAL_LEVELS = 20;
// Frames of feedback after an answer on the desktop: 1.2 seconds at 60 passes a second.
inline constexpr int FEEDBACK_DURATION = 72;
inline constexpr int OPTION_COUNT = 4;
inline constexpr int TRIALS_PER_LEVEL = 6;
// Covers each hidden syllable of the answer (U+25CB WHITE CIRCLE, UTF-8).
inline constexpr std::string_view BLANK_MARK = "\u25CB";

// How hard a level is: wrong options from the answer's own group, and the chance
// that a question uses a three-syllable word.
struct LevelConfig {
    int near_count = 1;
    double long_ratio = 0.0;

    friend bool operator==(const LevelConfig&, const LevelConfig&) = default;
};

// The difficulty schedule by 0-based level index: levels 1-6, 7-12, 13-17, 18-20.
[[nodiscard]] constexpr LevelConfig get_level_config(int level_index)
{
    if (level_index <= 5) {
        return {1, 0.0};
    }
    if (level_index <= 11) {
        return {3, 0.0};
    }
    if (level_index <= 16) {
        return {3, 0.4};
    }
    return {3, 0.8};
}

// The window size and the three font sizes, fixed together.
struct ScreenSettings {
    int width = 0;
    int height = 0;
    int font_large = 0;
    int font_medium = 0;
    int font_small = 0;

    friend bool operator==(const ScreenSettings&, const ScreenSettings&) = default;
};

inline constexpr int DEFAULT_SCREEN_WIDTH = 1440;
inline constexpr int DEFAULT_SCREEN_HEIGHT = 900;

// The window size for a display of w x h pixels: a margin of 60 x 90 pixels,
// kept between 1100 x 740 and 1440 x 900, and then made to fit the part of the
// display that windows may use (without the task bar or panels), with room for
// a title bar. Below 1024 x 600 the game cannot be laid out, so a smaller
// display still gets that much.
inline constexpr int TITLE_BAR_ALLOWANCE = 40;
inline constexpr int MIN_SCREEN_WIDTH = 1024;
inline constexpr int MIN_SCREEN_HEIGHT = 600;

[[nodiscard]] constexpr std::pair<int, int> screen_size_for_display(int display_w, int display_h, int usable_w,
                                                                    int usable_h)
{
    const auto clamp = [](int value, int low, int high) { return value < low ? low : (value > high ? high : value); };
    const auto at_most = [](int value, int most) { return value < most ? value : most; };
    const auto at_least = [](int value, int least) { return value > least ? value : least; };
    return {at_most(clamp(display_w - 60, 1100, 1440), at_least(usable_w, MIN_SCREEN_WIDTH)),
            at_most(clamp(display_h - 90, 740, 900), at_least(usable_h - TITLE_BAR_ALLOWANCE, MIN_SCREEN_HEIGHT))};
}

// A display whose whole area windows may use.
[[nodiscard]] constexpr std::pair<int, int> screen_size_for_display(int display_w, int display_h)
{
    return screen_size_for_display(display_w, display_h, display_w, display_h);
}

// Font sizes grow with the window height, truncated, never below their floors.
[[nodiscard]] constexpr int scaled_font_size(int screen_height, double factor, int floor)
{
    const int scaled = static_cast<int>(screen_height * factor);
    return scaled < floor ? floor : scaled;
}

[[nodiscard]] constexpr ScreenSettings settings_for_screen(int width, int height)
{
    return {width, height, scaled_font_size(height, 0.075, 52), scaled_font_size(height, 0.055, 38),
            scaled_font_size(height, 0.038, 28)};
}

// The sizes of the 1440 x 900 window: the browser's canvas, and the desktop's
// on a display that cannot be read.
inline constexpr ScreenSettings DEFAULT_SCREEN_SETTINGS =
    settings_for_screen(DEFAULT_SCREEN_WIDTH, DEFAULT_SCREEN_HEIGHT);
