#pragma once

#include "base/constants.hpp"

#include <array>
#include <cstdio>
#include <string>
#include <string_view>

// What the browser build's host page shares with the game. Each value is named
// here once; the build stamps them into the page's files and into protocol.js,
// which the page reads instead of keeping copies of its own.

// The words the page sends the game.
inline constexpr std::string_view PAGE_ACTION_START = "start";
inline constexpr std::string_view PAGE_ACTION_NEXT = "next";
inline constexpr std::string_view PAGE_ACTION_MENU = "menu";
inline constexpr std::string_view PAGE_ACTION_GUIDE = "guide";
// Followed by the option's index from 0: "option:2".
inline constexpr std::string_view PAGE_ACTION_OPTION_PREFIX = "option:";
// The menu's settings button, and toggle N (from 0) of the settings panel: "setting:0".
inline constexpr std::string_view PAGE_ACTION_SETTINGS = "settings";
inline constexpr std::string_view PAGE_ACTION_SETTING_PREFIX = "setting:";
// Players: choose one ("player:2", 0 the unnamed one), add one, rename or
// remove one ("rename-player:2"), pick a label as the name ("label:3"), and
// the name the page's field holds, to be taken ("name:순자").
inline constexpr std::string_view PAGE_ACTION_PLAYER_PREFIX = "player:";
inline constexpr std::string_view PAGE_ACTION_NEW_PLAYER = "new-player";
inline constexpr std::string_view PAGE_ACTION_RENAME_PREFIX = "rename-player:";
inline constexpr std::string_view PAGE_ACTION_REMOVE_PREFIX = "remove-player:";
inline constexpr std::string_view PAGE_ACTION_LABEL_PREFIX = "label:";
inline constexpr std::string_view PAGE_ACTION_NAME_PREFIX = "name:";

// The guide's dialog: the page shows the guide's own lines under it.
inline constexpr std::string_view GUIDE_KICKER = "GUIDE";

// The option buttons' text: set tighter than the other blocks so two lines fit a button.
inline constexpr double OPTION_LINE_HEIGHT = 1.15;

// The canvas, in its own pixels: the layout's size in the browser.
inline constexpr int PAGE_CANVAS_WIDTH = DEFAULT_SCREEN_WIDTH;
inline constexpr int PAGE_CANVAS_HEIGHT = DEFAULT_SCREEN_HEIGHT;

// Dark blue: 8.6:1 on white. The records' chart marks, the page's focus ring
// and the installed app's theme colour.
inline constexpr Color DEEP_BLUE{31, 78, 153};

// The session log's folder: in the browser at the root of the file system.
inline constexpr std::string_view SESSION_LOG_FOLDER = "session_logs";
inline constexpr std::string_view GAME_SESSION_NAME = "orvanta_61_word_completion";
// Under the log's folder, a named player's files lie in <PLAYERS_FOLDER>/<their id>.
inline constexpr std::string_view PLAYERS_FOLDER = "players";

// The page's accuracy chart, in the units of its SVG view box.
inline constexpr int PAGE_ACCURACY_CHART_WIDTH = 600;
inline constexpr int PAGE_ACCURACY_CHART_HEIGHT = 220;

// "#rrggbb" in lower-case hexadecimal, as the page's styles write colours.
[[nodiscard]] inline std::string css_hex(Color color)
{
    std::array<char, 8> text{};
    std::snprintf(text.data(), text.size(), "#%02x%02x%02x", color.r, color.g, color.b);
    return text.data();
}
