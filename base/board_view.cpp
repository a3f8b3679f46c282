/*
 * Fits a board into a window and converts between the two coordinate systems. fitted() works out
 * one scale for both axes and a centred origin. The other methods only read those two values, so
 * drawing and input agree as long as they use the same view.
 */
#include "base/board_view.hpp"

#include <algorithm>
#include <cmath>

namespace {

int rounded(double value)
{
    return static_cast<int>(std::lround(value));
}

} // namespace

BoardView BoardView::fitted(int board_w, int board_h, int window_w, int window_h)
{
    if (board_w <= 0 || board_h <= 0 || window_w <= 0 || window_h <= 0 ||
        (window_w == board_w && window_h == board_h)) {
        return {};
    }
    // The tighter axis decides: 1440 x 900 in 1920 x 1080 gives min(1.333, 1.2) = 1.2, shown as
    // 1728 x 1080 at origin (96, 0).
    const double scale = std::min(static_cast<double>(window_w) / board_w, static_cast<double>(window_h) / board_h);
    const int shown_w = rounded(board_w * scale);
    const int shown_h = rounded(board_h * scale);
    return {scale, {(window_w - shown_w) / 2, (window_h - shown_h) / 2}};
}

int BoardView::length(int board_px) const
{
    if (board_px == 0) {
        return 0;
    }
    const int shown = rounded(board_px * scale);
    return board_px > 0 ? std::max(1, shown) : std::min(-1, shown);
}

Point BoardView::to_window(Point board) const
{
    return {origin.x + rounded(board.x * scale), origin.y + rounded(board.y * scale)};
}

Rect BoardView::to_window(const Rect& board) const
{
    const Point top_left = to_window(Point{board.x, board.y});
    const Point bottom_right = to_window(Point{board.right(), board.bottom()});
    return {top_left.x, top_left.y, bottom_right.x - top_left.x, bottom_right.y - top_left.y};
}

// floor keeps the left and top margins negative where a cast would give 0: at scale 2 and origin
// 10, window x 9 becomes floor(-0.25) = -1.
Point BoardView::to_board(Point window) const
{
    // Through the window pixel's centre, so a pixel maps to the board pixel it shows.
    return {static_cast<int>(std::floor((window.x + 0.5 - origin.x) / scale)),
            static_cast<int>(std::floor((window.y + 0.5 - origin.y) / scale))};
}
