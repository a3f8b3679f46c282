#pragma once

#include <string_view>

// Texts of the game.

inline constexpr std::string_view GAME_TITLE = "조각말";
inline constexpr std::string_view GAME_SUBTITLE = "가려진 글자를 문장에서 헤아려 낱말을 골라 보세요.";
