#include "base/board_view.hpp"
#include "base/geometry.hpp"

#include <gtest/gtest.h>

namespace {

TEST(RectGeometry, EdgesAreExclusive)
{
    const Rect r{10, 20, 30, 40};
    EXPECT_TRUE(r.contains({10, 20}));
    EXPECT_TRUE(r.contains({39, 59}));
    EXPECT_FALSE(r.contains({40, 30}));
    EXPECT_FALSE(r.contains({20, 60}));
    EXPECT_FALSE(r.contains({9, 30}));
}

TEST(RectGeometry, InflateKeepsTheCentreAndTruncatesHalves)
{
    const Rect r{10, 20, 31, 41};
    EXPECT_EQ(r.inflate(10, 6), (Rect{5, 17, 41, 47}));
    EXPECT_EQ(r.inflate(-5, -5), (Rect{12, 22, 26, 36}));
    EXPECT_EQ(r.center(), (Point{25, 40}));
}

TEST(RectGeometry, PlacesEachAnchorOnThePoint)
{
    const Point at{100, 50};
    EXPECT_EQ(place_rect(21, 11, Anchor::center, at), (Rect{90, 45, 21, 11}));
    EXPECT_EQ(place_rect(21, 11, Anchor::midleft, at), (Rect{100, 45, 21, 11}));
    EXPECT_EQ(place_rect(21, 11, Anchor::midtop, at), (Rect{90, 50, 21, 11}));
    EXPECT_EQ(place_rect(21, 11, Anchor::topleft, at), (Rect{100, 50, 21, 11}));
    EXPECT_EQ(place_rect(21, 11, Anchor::topright, at), (Rect{79, 50, 21, 11}));
}

TEST(BoardView, FitsTheWholeBoardCentredWithItsProportions)
{
    struct Case {
        int window_w, window_h;
        double scale;
        Point origin;
    };
    const Case cases[] = {
        {1440, 900, 1.0, {0, 0}},    // the window of the board's size: as laid out
        {2880, 1800, 2.0, {0, 0}},   // twice as large both ways
        {1920, 1080, 1.2, {96, 0}},  // wider than the board: margins left and right
        {3840, 2160, 2.4, {192, 0}}, // 4K
        {1440, 1200, 1.0, {0, 150}}, // taller: margins above and below
        {720, 450, 0.5, {0, 0}},     // a smaller window shows all of the board, smaller
        {0, 0, 1.0, {0, 0}},         // nothing to fit into: left as it is
    };
    for (const Case& c : cases) {
        const BoardView view = BoardView::fitted(1440, 900, c.window_w, c.window_h);
        EXPECT_DOUBLE_EQ(view.scale, c.scale) << c.window_w << "x" << c.window_h;
        EXPECT_EQ(view.origin, c.origin) << c.window_w << "x" << c.window_h;
        const Rect board = view.to_window(Rect{0, 0, 1440, 900});
        if (c.window_w > 0) {
            EXPECT_GE(board.x, 0);
            EXPECT_GE(board.y, 0);
            EXPECT_LE(board.right(), c.window_w) << "the board is cut at the right";
            EXPECT_LE(board.bottom(), c.window_h) << "the board is cut at the bottom";
        }
    }
    EXPECT_TRUE(BoardView::fitted(1440, 900, 1440, 900).is_identity());
}

TEST(BoardView, MapsBoardAndWindowPixelsBothWays)
{
    const BoardView view = BoardView::fitted(1440, 900, 1920, 1080); // 1.2, from x 96
    EXPECT_EQ(view.to_window(Point{100, 50}), (Point{216, 60}));
    // Neighbouring rectangles still meet when shown, with no gap and no overlap.
    const Rect left = view.to_window(Rect{10, 10, 33, 20});
    const Rect right = view.to_window(Rect{43, 10, 33, 20});
    EXPECT_EQ(left.right(), right.x);
    // A click lands on the board pixel it shows, and the margin lies off the board.
    for (const Point board : {Point{0, 0}, Point{100, 50}, Point{1439, 899}, Point{721, 333}}) {
        EXPECT_EQ(view.to_board(view.to_window(board)), board) << board.x << "," << board.y;
    }
    EXPECT_LT(view.to_board(Point{95, 500}).x, 0);
    EXPECT_GE(view.to_board(Point{1825, 500}).x, 1440);
    // A thin border stays visible however small the board is shown.
    EXPECT_EQ(BoardView::fitted(1440, 900, 144, 90).length(2), 1);
    EXPECT_EQ(view.length(3), 4);
    EXPECT_EQ(view.length(0), 0);
}

} // namespace
