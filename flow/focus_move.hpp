#pragma once

#include "base/geometry.hpp"

#include <optional>
#include <vector>

// Moving a focus between arbitrary rectangles by their centres alone: the
// arrow keys on the desktop, whatever the rectangles' arrangement.

enum class Direction { left, right, up, down };

// The index that receives the focus; an absent or out-of-range index counts as 0.
[[nodiscard]] int move_focus(const std::vector<Rect>& rects, std::optional<int> current_index, Direction direction);
