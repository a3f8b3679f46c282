/*
 * Pins how the arrow keys move a focus index over a list of rectangles and how the ring around the
 * focused one is drawn. The navigation tests hand over rectangles, an index and a key and read
 * back the new index, so no window or event queue is involved. The drawing tests paint on blank
 * off-screen surfaces, then probe single pixels or compare whole images.
 */
#include "screens/keyboard_nav.hpp"
#include "screens/senior_helpers.hpp"
#include "tests/pixels.hpp"

#include <gtest/gtest.h>

namespace {

// 548 x 126 buttons centred where the play screen puts its options at 1440 x 900.
Rect centred_at(int x, int y, int w = 548, int h = 126)
{
    return place_rect(w, h, Anchor::center, {x, y});
}

// Indices run in reading order, 0 and 1 above 2 and 3; the expected results below depend on it.
const std::vector<Rect> OPTIONS{centred_at(434, 599), centred_at(1006, 599), centred_at(434, 749),
                                centred_at(1006, 749)};

TEST(FocusNavigation, MovesOverTheFourOptions)
{
    const SDL_Keycode keys[] = {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN};
    // Rows are the focus before the key, columns the keys in the order above. Focus does not wrap:
    // from 0, left and up give 0, right gives 1 and down gives 2.
    const int expected[4][4] = {{0, 1, 0, 2}, {0, 1, 1, 3}, {2, 3, 0, 2}, {2, 3, 1, 3}};
    for (int focus = 0; focus < 4; ++focus) {
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(move_rect_focus(OPTIONS, focus, keys[k]), expected[focus][k])
                << "focus " << focus << " key " << k;
        }
    }
}

TEST(FocusNavigation, OutOfRangeIndexCountsAsTheFirst)
{
    EXPECT_EQ(move_rect_focus(OPTIONS, 7, SDLK_RIGHT), 1);
    EXPECT_EQ(move_rect_focus(OPTIONS, -1, SDLK_RIGHT), 1);
    EXPECT_EQ(move_rect_focus(OPTIONS, 4, SDLK_DOWN), 2);
    EXPECT_EQ(move_rect_focus(OPTIONS, std::nullopt, SDLK_DOWN), 2);
    // An empty list also yields 0, so the result is not proof that a rectangle exists.
    for (const SDL_Keycode key : {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN}) {
        EXPECT_EQ(move_rect_focus({}, 3, key), 0);
        EXPECT_EQ(move_rect_focus({centred_at(100, 100)}, 5, key), 0);
    }
}

TEST(FocusNavigation, OrdersAlongTheDirectionFirst)
{
    const Rect current = centred_at(100, 100, 20, 20);
    // A half-plane, not a cone: barely left but far below beats far left on the same row.
    EXPECT_EQ(move_rect_focus({current, centred_at(0, 100, 20, 20), centred_at(99, 600, 20, 20)}, 0, SDLK_LEFT), 2);
    // Mirrored above and below at the same distance: the lower index.
    EXPECT_EQ(move_rect_focus({current, centred_at(50, 150, 20, 20), centred_at(50, 50, 20, 20)}, 0, SDLK_LEFT), 1);
    // Identical centres and nothing on the pressed side: the earlier one.
    const std::vector<Rect> twins{centred_at(100, 100, 20, 20), centred_at(100, 100, 20, 20)};
    // Focus starts on the second twin, so 0 shows that it moves although neither centre lies on
    // the pressed side.
    for (const SDL_Keycode key : {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN}) {
        EXPECT_EQ(move_rect_focus(twins, 1, key), 0);
    }
}

TEST(FocusRing, LiesTwoToSixPixelsOutsideTheRectangle)
{
    const SurfacePtr screen = blank_screen(300, 200);
    const Rect button{60, 50, 160, 90};
    draw_rect_focus(screen.get(), button, COLORS.ACCENT);
    const int mid_y = button.center().y;
    const int mid_x = button.center().x;
    // d counts pixels outward, 1 being the first outside the button. right() and bottom() are
    // exclusive, hence the - 1: with right() at 220, d = 3 reads x 222.
    for (int d = 1; d <= 8; ++d) {
        const bool in_ring = d >= 3 && d <= 6;
        EXPECT_EQ(pixel_at(screen.get(), button.x - d, mid_y) == COLORS.ACCENT, in_ring) << "left " << d;
        EXPECT_EQ(pixel_at(screen.get(), button.right() - 1 + d, mid_y) == COLORS.ACCENT, in_ring) << "right " << d;
        EXPECT_EQ(pixel_at(screen.get(), mid_x, button.y - d) == COLORS.ACCENT, in_ring) << "top " << d;
        EXPECT_EQ(pixel_at(screen.get(), mid_x, button.bottom() - 1 + d) == COLORS.ACCENT, in_ring) << "bottom " << d;
    }
    EXPECT_EQ(pixel_at(screen.get(), button.x, mid_y), COLORS.BACKGROUND);
}

TEST(FocusRing, KeepsASafeRadius)
{
    // The radii fit 18 capped at half the shorter side of the ring's outer rectangle: 20 x 10
    // grows to 32 x 22 and gets 11, 4 x 4 grows to 16 x 16 and gets 8.
    const struct {
        Rect rect;
        int radius;
    } cases[] = {{{20, 20, 20, 10}, 11}, {{20, 20, 10, 20}, 11}, {{20, 20, 548, 126}, 18}, {{20, 20, 4, 4}, 8}};
    for (const auto& c : cases) {
        const SurfacePtr ring = blank_screen(620, 200);
        const SurfacePtr expected = blank_screen(620, 200);
        draw_rect_focus(ring.get(), c.rect, COLORS.ACCENT);
        draw_rounded_outline(expected.get(), c.rect.inflate(12, 12), COLORS.ACCENT, 4, c.radius);
        // Comparing all the bytes also catches stray pixels away from the ring.
        EXPECT_EQ(SDL_memcmp(ring->pixels, expected->pixels, static_cast<std::size_t>(ring->pitch) * ring->h), 0)
            << c.rect.w << "x" << c.rect.h;
    }
}

} // namespace
