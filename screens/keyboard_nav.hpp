#pragma once

#include "base/constants.hpp"
#include "base/geometry.hpp"
#include "flow/focus_move.hpp"
#include "screens/draw_target.hpp"

#include <SDL.h>

#include <optional>
#include <vector>

// The arrow keys as directions, and the ring drawn around the focused rectangle.

// Nothing for a key that is not an arrow.
[[nodiscard]] std::optional<Direction> arrow_direction(SDL_Keycode key);

// The index that receives the focus after `key`: unchanged (or 0 when absent
// or out of range) for a key that is not an arrow.
[[nodiscard]] int move_rect_focus(const std::vector<Rect>& rects, std::optional<int> current_index, SDL_Keycode key);

// A ring `width` pixels wide, 2 to 6 pixels outside `rect` with the defaults.
void draw_rect_focus(const DrawTarget& target, const Rect& rect, Color color, int padding = 6, int width = 4,
                     int radius = 18);
