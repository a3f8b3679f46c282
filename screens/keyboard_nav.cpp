#include "screens/keyboard_nav.hpp"

#include "screens/senior_helpers.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <tuple>

namespace keyboard_nav {

std::pair<int, int> _rect_center(const Rect& rect)
{
    const Point c = rect.center();
    return {c.x, c.y};
}

bool _direction_matches(SDL_Keycode key, int dx, int dy)
{
    switch (key) {
    case SDLK_LEFT:
        return dx < 0;
    case SDLK_RIGHT:
        return dx > 0;
    case SDLK_UP:
        return dy < 0;
    case SDLK_DOWN:
        return dy > 0;
    default:
        return false;
    }
}

int _primary_delta(SDL_Keycode key, int dx, int dy)
{
    switch (key) {
    case SDLK_LEFT:
        return -dx;
    case SDLK_RIGHT:
        return dx;
    case SDLK_UP:
        return -dy;
    default:
        return dy;
    }
}

int _secondary_delta(SDL_Keycode key, int dx, int dy)
{
    return key == SDLK_LEFT || key == SDLK_RIGHT ? std::abs(dy) : std::abs(dx);
}

} // namespace keyboard_nav

namespace {

bool is_horizontal(SDL_Keycode key)
{
    return key == SDLK_LEFT || key == SDLK_RIGHT;
}

// Nothing lies on the pressed side: among the rectangles in the extreme column
// or row on that side, the one nearest the current centre across the direction.
int extreme_on_pressed_side(const std::vector<Rect>& rects, SDL_Keycode key, int cx, int cy)
{
    const auto along = [key](const Rect& r) {
        const auto [x, y] = keyboard_nav::_rect_center(r);
        return is_horizontal(key) ? x : y;
    };
    const bool towards_smaller = key == SDLK_LEFT || key == SDLK_UP;
    int extreme = along(rects.front());
    for (const Rect& r : rects) {
        extreme = towards_smaller ? std::min(extreme, along(r)) : std::max(extreme, along(r));
    }
    int chosen = -1;
    int chosen_distance = 0;
    for (std::size_t i = 0; i < rects.size(); ++i) {
        if (along(rects[i]) != extreme) {
            continue;
        }
        const auto [x, y] = keyboard_nav::_rect_center(rects[i]);
        const int distance = is_horizontal(key) ? std::abs(y - cy) : std::abs(x - cx);
        if (chosen < 0 || distance < chosen_distance) {
            chosen = static_cast<int>(i);
            chosen_distance = distance;
        }
    }
    return chosen;
}

} // namespace

int move_rect_focus(const std::vector<Rect>& rects, std::optional<int> current_index, SDL_Keycode key)
{
    using namespace keyboard_nav;
    if (rects.empty()) {
        return 0;
    }
    const int count = static_cast<int>(rects.size());
    const int current = current_index && *current_index >= 0 && *current_index < count ? *current_index : 0;
    if (key != SDLK_LEFT && key != SDLK_RIGHT && key != SDLK_UP && key != SDLK_DOWN) {
        return current;
    }
    const auto [cx, cy] = _rect_center(rects[static_cast<std::size_t>(current)]);

    std::optional<std::tuple<int, int, double, int>> best;
    for (int i = 0; i < count; ++i) {
        if (i == current) {
            continue;
        }
        const auto [x, y] = _rect_center(rects[static_cast<std::size_t>(i)]);
        const int dx = x - cx;
        const int dy = y - cy;
        if (!_direction_matches(key, dx, dy)) {
            continue;
        }
        const std::tuple candidate{_primary_delta(key, dx, dy), _secondary_delta(key, dx, dy),
                                   std::hypot(static_cast<double>(dx), static_cast<double>(dy)), i};
        if (!best || candidate < *best) {
            best = candidate;
        }
    }
    return best ? std::get<3>(*best) : extreme_on_pressed_side(rects, key, cx, cy);
}

void draw_rect_focus(SDL_Surface* screen, const Rect& rect, Color color, int padding, int width, int radius)
{
    const Rect grown = rect.inflate(2 * padding, 2 * padding);
    const int safe_radius = std::max(8, std::min({radius, grown.w / 2, grown.h / 2}));
    draw_rounded_outline(screen, grown, color, width, safe_radius);
}
