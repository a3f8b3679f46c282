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

} // namespace
