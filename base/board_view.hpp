#pragma once

#include "base/geometry.hpp"

// Where the board shows in a window of another size: as large as it fits whole,
// its proportions kept, centred, the margin left to the background. Layout and
// input stay in board pixels; only drawing and the pointer's way in cross over.
struct BoardView {
    double scale = 1.0;
    Point origin; // the board's top-left corner in the window

    friend bool operator==(const BoardView&, const BoardView&) = default;

    // The view for a board of board_w x board_h in a window of window_w x window_h.
    // A window of the board's own size (or an empty one) shows it as laid out.
    [[nodiscard]] static BoardView fitted(int board_w, int board_h, int window_w, int window_h);

    [[nodiscard]] bool is_identity() const { return scale == 1.0 && origin == Point{}; }

    // A length on the board as shown (a border, a radius, a font size): never
    // below one pixel for a length that had one.
    [[nodiscard]] int length(int board_px) const;
    [[nodiscard]] Point to_window(Point board) const;
    // Edges are mapped one by one, so rectangles that meet on the board still meet.
    [[nodiscard]] Rect to_window(const Rect& board) const;
    // The board pixel under a window pixel (outside the board for the margin).
    [[nodiscard]] Point to_board(Point window) const;
};
