/*
 * Turns arrow keys into focus moves among rectangles, with move_focus choosing the next one, and
 * draws the focus ring.
 */
#include "screens/keyboard_nav.hpp"

#include "screens/senior_helpers.hpp"

#include <algorithm>

std::optional<Direction> arrow_direction(SDL_Keycode key)
{
    switch (key) {
    case SDLK_LEFT:
        return Direction::left;
    case SDLK_RIGHT:
        return Direction::right;
    case SDLK_UP:
        return Direction::up;
    case SDLK_DOWN:
        return Direction::down;
    default:
        return std::nullopt;
    }
}

int move_rect_focus(const std::vector<Rect>& rects, std::optional<int> current_index, SDL_Keycode key)
{
    const int count = static_cast<int>(rects.size());
    // With no rectangles this is still 0, which is then no valid index.
    const int current = current_index && *current_index >= 0 && *current_index < count ? *current_index : 0;
    const std::optional<Direction> direction = arrow_direction(key);
    return direction ? move_focus(rects, current, *direction) : current;
}

void draw_rect_focus(const DrawTarget& target, const Rect& rect, Color color, int padding, int width, int radius)
{
    const Rect grown = rect.inflate(2 * padding, 2 * padding);
    // Half the shorter side caps the radius, with 8 as the floor: by default a 100 x 20 rectangle
    // grows to 112 x 32, and min(18, 56, 16) gives 16.
    const int safe_radius = std::max(8, std::min({radius, grown.w / 2, grown.h / 2}));
    draw_rounded_outline(target, grown, color, width, safe_radius);
}
