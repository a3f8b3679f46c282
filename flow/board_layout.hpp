#pragma once

#include "base/geometry.hpp"

#include <vector>

// Where the play screen puts its question board, the question text and the
// option buttons, for a screen of a given size.
struct BoardLayout {
    Rect board_rect;
    Rect prompt_rect;
    std::vector<Rect> option_rects;
};

inline constexpr int BOARD_BOTTOM_MARGIN = 40;

// `prompt_lines` is the prompt's line count; above 4 the board grows and the
// buttons shrink. Options fill `columns` columns row by row. The lowest row ends
// `bottom_margin` pixels above the screen's bottom edge (more than the usual 40
// where the feedback toast needs the room).
[[nodiscard]] BoardLayout compute_board_layout(int screen_width, int screen_height, int option_count, int columns,
                                               int prompt_lines, int bottom_margin = BOARD_BOTTOM_MARGIN);

// The bottom margin that keeps the lowest buttons, and the focus ring drawn
// around them, clear of what begins at `obstacle_top` (the feedback toast).
[[nodiscard]] int bottom_margin_clear_of(int screen_height, int obstacle_top);

// The question text's size: from `medium` down in steps of 2 until the wrapped
// text fits `rect`; at the floor, max(20, 90% of `small`), the next size is used
// untested. `line_count_at(size)` wraps the text at that size and
// `line_size_at(size)` gives that size's line step.
template <class LineCountAt, class LineSizeAt>
[[nodiscard]] int fitted_text_size(int rect_height, int medium, int small, LineCountAt line_count_at,
                                   LineSizeAt line_size_at)
{
    const int floor_size = static_cast<int>(small * 0.9) > 20 ? static_cast<int>(small * 0.9) : 20;
    int size = medium;
    while (size > floor_size) {
        const int lines = line_count_at(size);
        if (lines * (line_size_at(size) + 8) - 8 <= rect_height) {
            break;
        }
        size -= 2;
    }
    return size;
}
