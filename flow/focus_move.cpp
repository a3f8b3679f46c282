/*
 * Picks the rectangle that takes the focus when a direction is pressed, comparing centres alone.
 * move_focus gathers those strictly on the pressed side and ranks them by distance along the
 * direction, then offset across it, then straight distance, then index. With nothing on that side,
 * it falls back on extreme_on_pressed_side.
 */
#include "flow/focus_move.hpp"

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

bool _direction_matches(Direction direction, int dx, int dy)
{
    // The comparisons are strict, so a rectangle level with the current one on the pressed axis
    // does not count as lying that way. Screen y grows downwards, hence up is a negative dy.
    switch (direction) {
    case Direction::left:
        return dx < 0;
    case Direction::right:
        return dx > 0;
    case Direction::up:
        return dy < 0;
    case Direction::down:
        return dy > 0;
    default:
        return false;
    }
}

int _primary_delta(Direction direction, int dx, int dy)
{
    // Turns the sign so that a rectangle which passed _direction_matches has a positive distance;
    // the smallest is then the nearest.
    switch (direction) {
    case Direction::left:
        return -dx;
    case Direction::right:
        return dx;
    case Direction::up:
        return -dy;
    default:
        return dy;
    }
}

int _secondary_delta(Direction direction, int dx, int dy)
{
    return direction == Direction::left || direction == Direction::right ? std::abs(dy) : std::abs(dx);
}

} // namespace keyboard_nav

namespace {

using namespace keyboard_nav;

bool is_horizontal(Direction direction)
{
    return direction == Direction::left || direction == Direction::right;
}

// Nothing lies on the pressed side: among the rectangles in the extreme column
// or row on that side, the one nearest the current centre across the direction.
int extreme_on_pressed_side(const std::vector<Rect>& rects, Direction direction, int cx, int cy)
{
    const auto along = [direction](const Rect& r) {
        const auto [x, y] = _rect_center(r);
        return is_horizontal(direction) ? x : y;
    };
    const bool towards_smaller = direction == Direction::left || direction == Direction::up;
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
        const auto [x, y] = _rect_center(rects[i]);
        const int distance = is_horizontal(direction) ? std::abs(y - cy) : std::abs(x - cx);
        // On equal distances the earlier index stays, because a later one must be strictly nearer.
        if (chosen < 0 || distance < chosen_distance) {
            chosen = static_cast<int>(i);
            chosen_distance = distance;
        }
    }
    return chosen;
}

} // namespace

int move_focus(const std::vector<Rect>& rects, std::optional<int> current_index, Direction direction)
{
    if (rects.empty()) {
        return 0;
    }
    const int count = static_cast<int>(rects.size());
    const int current = current_index && *current_index >= 0 && *current_index < count ? *current_index : 0;
    const auto [cx, cy] = _rect_center(rects[static_cast<std::size_t>(current)]);

    std::optional<std::tuple<int, int, double, int>> best;
    for (int i = 0; i < count; ++i) {
        if (i == current) {
            continue;
        }
        const auto [x, y] = _rect_center(rects[static_cast<std::size_t>(i)]);
        const int dx = x - cx;
        const int dy = y - cy;
        if (!_direction_matches(direction, dx, dy)) {
            continue;
        }
        // Tuples compare from the left, so distance along the direction outweighs the rest: 100
        // along and 300 aside beats 120 along and 0 aside. The index at the end settles full ties.
        const std::tuple candidate{_primary_delta(direction, dx, dy), _secondary_delta(direction, dx, dy),
                                   std::hypot(static_cast<double>(dx), static_cast<double>(dy)), i};
        if (!best || candidate < *best) {
            best = candidate;
        }
    }
    // With no candidate, the current rectangle is itself in the extreme row or column at distance
    // 0, so it comes back, or an earlier one with the same centre. Callers can read an unchanged
    // index as "no further this way".
    return best ? std::get<3>(*best) : extreme_on_pressed_side(rects, direction, cx, cy);
}
