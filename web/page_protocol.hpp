#pragma once

#include <string_view>

// The words the host page sends the game. The page reads them, with the rest
// of what it shares with the game, from the module the build stamps from
// these values (page_protocol_js), never from a copy of its own.
inline constexpr std::string_view PAGE_ACTION_START = "start";
inline constexpr std::string_view PAGE_ACTION_NEXT = "next";
inline constexpr std::string_view PAGE_ACTION_MENU = "menu";
inline constexpr std::string_view PAGE_ACTION_GUIDE = "guide";
// Followed by the option's index from 0: "option:2".
inline constexpr std::string_view PAGE_ACTION_OPTION_PREFIX = "option:";
