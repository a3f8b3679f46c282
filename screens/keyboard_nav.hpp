#pragma once

#include "app/constants.hpp"
#include "base/geometry.hpp"

#include <SDL.h>

#include <optional>
#include <utility>
#include <vector>

// Moves a focus between arbitrary rectangles with the arrow keys, by their
// centres alone, and draws the ring around the focused one.

// The index that receives the focus; an absent or out-of-range index counts as 0.
[[nodiscard]] int move_rect_focus(const std::vector<Rect>& rects, std::optional<int> current_index, SDL_Keycode key);

// A ring `width` pixels wide, 2 to 6 pixels outside `rect` with the defaults.
void draw_rect_focus(SDL_Surface* screen, const Rect& rect, Color color, int padding = 6, int width = 4,
                     int radius = 18);

namespace keyboard_nav {

[[nodiscard]] std::pair<int, int> _rect_center(const Rect& rect);
[[nodiscard]] bool _direction_matches(SDL_Keycode key, int dx, int dy);
[[nodiscard]] int _primary_delta(SDL_Keycode key, int dx, int dy);
[[nodiscard]] int _secondary_delta(SDL_Keycode key, int dx, int dy);

} // namespace keyboard_nav
