#pragma once

#include "base/geometry.hpp"

#include <optional>
#include <utility>
#include <vector>

// Moving a focus between arbitrary rectangles by their centres alone: the
// arrow keys on the desktop, whatever the rectangles' arrangement.

enum class Direction { left, right, up, down };

// How the move weighs each rectangle: its centre, whether it lies in the
// direction at all, how far along it, and how far off to the side.
namespace keyboard_nav {
[[nodiscard]] std::pair<int, int> _rect_center(const Rect& rect);
[[nodiscard]] bool _direction_matches(Direction direction, int dx, int dy);
[[nodiscard]] int _primary_delta(Direction direction, int dx, int dy);
[[nodiscard]] int _secondary_delta(Direction direction, int dx, int dy);
} // namespace keyboard_nav

// The index that receives the focus; an absent or out-of-range index counts as 0.
[[nodiscard]] int move_focus(const std::vector<Rect>& rects, std::optional<int> current_index, Direction direction);
