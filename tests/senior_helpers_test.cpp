/*
 * Checks the drawing and layout helpers by running them on small off-screen surfaces and reading
 * pixels back, or by comparing the lines and rectangles they return with values worked out by
 * hand. Wrapping and grid tests need no font, because a fixed-width measure takes its place; tests
 * that draw text start SDL_ttf before they open a face. Where the whole look matters, the expected
 * picture is built from simpler calls such as draw_panel and draw_text, and both surfaces are
 * compared pixel by pixel.
 */
#include "screens/senior_helpers.hpp"
#include "tests/pixels.hpp"

#include "base/utf8.hpp"
#include "screens/platform_utils.hpp"

#include <gtest/gtest.h>

namespace {

// Two colours that cannot be confused: on a screen filled with PAPER, a pixel equal to INK can
// only come from the call under test.
constexpr Color INK{200, 0, 0};
constexpr Color PAPER{0, 0, 0};

// Every code point is 10 pixels wide: wrapping can be checked without a font.
int ten_per_character(std::string_view text)
{
    // Code points are counted, not bytes: 문장을 takes nine bytes in UTF-8 but measures 30 pixels.
    return static_cast<int>(code_point_count(text)) * 10;
}

using Lines = std::vector<std::string>;

TEST(WrapText, FollowsTheGreedyRules)
{
    // A word joins the line while the line, joining space included, is no wider than max_width. In
    // the Korean case 문장을 한 번 is seven code points, exactly 70 pixels, and adding 더 would make 90.
    // A word wider than the limit is never cut, and empty text still gives one empty line.
    const struct {
        const char* name;
        const char* text;
        int max_width;
        Lines expected;
    } cases[] = {
        {"empty text", "", 100, {""}},
        {"spaces only", "   ", 100, {""}},
        {"blank paragraph between words", "ab\n\ncd", 100, {"ab", "", "cd"}},
        {"final line feed", "ab\n", 100, {"ab", ""}},
        {"runs of white space join with one space", "ab  \t cd\r ef", 100, {"ab cd ef"}},
        {"ideographic space separates words", "가\u3000나", 100, {"가 나"}},
        {"over-wide first word stands alone", "abcdefgh ij", 50, {"abcdefgh", "ij"}},
        {"over-wide word after others", "ab abcdefgh ij", 50, {"ab", "abcdefgh", "ij"}},
        {"zero width: a word a line", "ab cd ef", 0, {"ab", "cd", "ef"}},
        {"exactly max_width fits", "ab cd", 50, {"ab cd"}},
        {"one pixel less breaks", "ab cd", 49, {"ab", "cd"}},
        {"Korean wraps only between words", "문장을 한 번 더", 70, {"문장을 한 번", "더"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wrap_text(c.text, ten_per_character, c.max_width), c.expected) << c.name;
    }
}

TEST(WrapText, CentresTheBlockOrStartsAtTheTop)
{
    // The third argument is the line height plus the gap and the fourth is the gap, which does not
    // count after the last line. Two lines take 2 * 48 - 8 = 88 pixels and start (100 - 88) / 2 =
    // 6 below the top. Five take 232, where centring would give -66 and push the first line out
    // above the rectangle.
    EXPECT_EQ(wrapped_block_top({0, 10, 200, 100}, 1, 40 + 8, 8), 40); // (100 - 40) // 2 below the top
    EXPECT_EQ(wrapped_block_top({0, 10, 200, 100}, 2, 48, 8), 10 + 6); // 88-pixel block
    EXPECT_EQ(wrapped_block_top({0, 10, 200, 100}, 5, 48, 8), 10);     // taller than the rectangle
}

TEST(RoundedRect, FillsAllButTheCornersOutsideTheQuarterCircles)
{
    const SurfacePtr screen = blank_screen(40, 30, PAPER);
    const Rect rect{5, 5, 30, 20};
    fill_rounded_rect(screen.get(), rect, INK, 8);

    // Row 0 of a radius-8 corner starts 5 pixels in (pixel centres inside the circle).
    EXPECT_EQ(pixel_at(screen.get(), 5 + 4, 5), PAPER);
    // The circle's centre lies 8 pixels in and 8 down. The centre of pixel 5 is 2.5 across and 7.5
    // up from it, 6.25 + 56.25 = 62.5, within 8 * 8 = 64; pixel 4 gives 12.25 + 56.25 = 68.5 and
    // stays out.
    EXPECT_EQ(pixel_at(screen.get(), 5 + 5, 5), INK);
    // The last column is 5 + 30 - 1 = 34 and the last row 5 + 20 - 1 = 24, so the right side
    // mirrors the left by counting back from 34.
    EXPECT_EQ(pixel_at(screen.get(), 34 - 4, 5), PAPER);
    EXPECT_EQ(pixel_at(screen.get(), 34 - 5, 5), INK);
    EXPECT_EQ(pixel_at(screen.get(), 5, 24), PAPER);
    EXPECT_EQ(pixel_at(screen.get(), 34, 24), PAPER);
    // Straight edges and the middle are filled; nothing outside the rectangle.
    EXPECT_EQ(pixel_at(screen.get(), 5, 15), INK);
    EXPECT_EQ(pixel_at(screen.get(), 34, 15), INK);
    EXPECT_EQ(pixel_at(screen.get(), 20, 15), INK);
    // The box of all ink equals the rectangle only if the straight edges reach all four sides and
    // nothing spills over.
    const auto ink = ink_box(screen.get(), INK, {0, 0, 40, 30});
    ASSERT_TRUE(ink);
    EXPECT_EQ(*ink, rect);
}

TEST(RoundedRect, OutlineIsABandInsideTheRectangle)
{
    const SurfacePtr screen = blank_screen(60, 50, PAPER);
    const Rect rect{10, 10, 40, 30};
    // Width 3 comes before radius 10 here. The rectangle covers columns 10 to 49, so the band
    // takes 10 to 12 on the left and 47 to 49 on the right, and rows 10 to 12 at the top.
    draw_rounded_outline(screen.get(), rect, INK, 3, 10);

    const auto ink = ink_box(screen.get(), INK, {0, 0, 60, 50});
    ASSERT_TRUE(ink);
    EXPECT_EQ(*ink, rect) << "the outline never leaves its rectangle";
    for (int x = 10; x < 13; ++x) {
        EXPECT_EQ(pixel_at(screen.get(), x, 25), INK);
    }
    EXPECT_EQ(pixel_at(screen.get(), 13, 25), PAPER);
    EXPECT_EQ(pixel_at(screen.get(), 46, 25), PAPER);
    EXPECT_EQ(pixel_at(screen.get(), 47, 25), INK);
    EXPECT_EQ(pixel_at(screen.get(), 30, 12), INK);
    EXPECT_EQ(pixel_at(screen.get(), 30, 13), PAPER);
    EXPECT_EQ(pixel_at(screen.get(), 10, 10), PAPER) << "corner pixel lies outside the rounding";
    // The middle keeps the colour of the screen: the outline does not fill what it encloses.
    EXPECT_EQ(pixel_at(screen.get(), 30, 25), PAPER);
}

TEST(Button, EmptyLabelDrawsThePanelOnly)
{
    ASSERT_EQ(TTF_Init(), 0);
    const FontPtr font = open_built_in_face(40);
    // A colour that neither the panel nor its border uses, so finding it anywhere means that label
    // text was drawn.
    constexpr Color label_color{1, 2, 3};
    const SurfacePtr screen = blank_screen(300, 120);
    draw_button(screen.get(), {10, 10, 280, 100}, "", font.get(), COLORS.WHITE, COLORS.PANEL_BORDER, label_color);
    EXPECT_EQ(pixel_at(screen.get(), 150, 60), COLORS.WHITE);
    EXPECT_EQ(pixel_at(screen.get(), 11, 60), COLORS.PANEL_BORDER);
    EXPECT_FALSE(ink_box(screen.get(), label_color, {0, 0, 300, 120}));

    // Drawn over the first button on the same surface; the panel's fill covers the old one, and
    // the label is now the only source of its colour.
    draw_button(screen.get(), {10, 10, 280, 100}, "기차", font.get(), COLORS.WHITE, COLORS.PANEL_BORDER, label_color);
    const auto label = ink_box(screen.get(), label_color, {0, 0, 300, 120});
    ASSERT_TRUE(label);
    // The ink of the glyphs need not sit evenly inside the text's image, hence the two pixels of
    // play around the button's centre, 10 + 280 / 2 = 150.
    EXPECT_NEAR(label->center().x, 150, 2);
}

TEST(GridRects, LaysCellsOutRowByRow)
{
    EXPECT_TRUE(get_grid_rects({0, 0, 100, 100}, 0, 2).empty());
    // Five cells in two columns need three rows with gaps of 16: width (216 - 16) / 2 = 100,
    // height (132 - 32) / 3 = 33 rounded down. The fifth cell starts the third row, at 20 + 2 *
    // (33 + 16) = 118.
    const std::vector<Rect> cells = get_grid_rects({10, 20, 216, 132}, 5, 2);
    ASSERT_EQ(cells.size(), 5U);
    EXPECT_EQ(cells[0], (Rect{10, 20, 100, 33}));
    EXPECT_EQ(cells[1], (Rect{126, 20, 100, 33}));
    EXPECT_EQ(cells[4], (Rect{10, 118, 100, 33}));
    // The fourth argument fixes the row height instead of dividing the area: the second row starts
    // at 30 + 16 = 46.
    EXPECT_EQ(get_grid_rects({0, 0, 100, 100}, 2, 1, 30)[1], (Rect{0, 46, 100, 30}));
}

TEST(SelectionByRects, ClampsAndKeepsTheIndexForOtherKeys)
{
    // The cells lie as 0 1 over 2 3. An index past the end is first brought back to 3, so LEFT
    // from 9 gives 2. A move with no cell in that direction keeps the index, and an empty list
    // gives 0.
    const std::vector<Rect> four = get_grid_rects({0, 0, 400, 200}, 4, 2);
    EXPECT_EQ(move_selection_by_rects(9, four, SDLK_a), 3);
    EXPECT_EQ(move_selection_by_rects(9, four, SDLK_LEFT), 2);
    EXPECT_EQ(move_selection_by_rects(0, four, SDLK_DOWN), 2);
    EXPECT_EQ(move_selection_by_rects(0, four, SDLK_LEFT), 0);
    EXPECT_EQ(move_selection_by_rects(0, {}, SDLK_LEFT), 0);
}

TEST(FocusOutline, EllipseRingLiesInsideTheGrownRectangle)
{
    const SurfacePtr screen = blank_screen(120, 80, PAPER);
    // The rectangle grows by 6 on each side: 20 - 6 = 14, 80 + 12 = 92, 40 + 12 = 52. The ellipse
    // touches that larger rectangle only at the middle of each side, so (14, 40) is inked while
    // the corner (14, 14) stays empty.
    draw_focus_outline(screen.get(), {20, 20, 80, 40}, INK, 6, 4, 20, true);
    const auto ink = ink_box(screen.get(), INK, {0, 0, 120, 80});
    ASSERT_TRUE(ink);
    EXPECT_TRUE(inside(*ink, {14, 14, 92, 52}));
    EXPECT_EQ(pixel_at(screen.get(), 14, 40), INK);
    EXPECT_EQ(pixel_at(screen.get(), 60, 40), PAPER);
    EXPECT_EQ(pixel_at(screen.get(), 14, 14), PAPER);
}

} // namespace

namespace {

// Stops at the first pixel that differs. Each call here passes two surfaces made with the same
// size.
bool same_pixels(SDL_Surface* a, SDL_Surface* b)
{
    for (int y = 0; y < a->h; ++y) {
        for (int x = 0; x < a->w; ++x) {
            if (pixel_at(a, x, y) != pixel_at(b, x, y)) {
                return false;
            }
        }
    }
    return a->w == b->w && a->h == b->h;
}

TEST(Button, IsAPanelOfRadius18AndBorder3WithItsLabelCentred)
{
    // TTF_Init is called only if the library is not running yet, so the test works both alone and
    // after another test that started it.
    ASSERT_EQ(TTF_WasInit() > 0 || TTF_Init() == 0, true);
    const FontPtr font = open_built_in_face(40);
    constexpr Color label_color{1, 2, 3};
    const Rect rect{10, 10, 280, 100};
    // Both lambdas begin with the same blank screen, so a difference between their pictures can
    // only come from the drawing call.
    const auto button = [&](std::string_view label) {
        SurfacePtr screen = blank_screen(300, 120);
        draw_button(screen.get(), rect, label, font.get(), COLORS.WHITE, COLORS.PANEL_BORDER, label_color);
        return screen;
    };
    const auto panel = [&](int radius, int border_width) {
        SurfacePtr screen = blank_screen(300, 120);
        draw_panel(screen.get(), rect, COLORS.WHITE, COLORS.PANEL_BORDER, radius, border_width);
        return screen;
    };
    const SurfacePtr empty = button("");
    // The surface that panel returns lives until the end of the statement, long enough for its raw
    // pointer. The next two checks use a radius or border slightly off, to show that the
    // comparison notices such a change.
    EXPECT_TRUE(same_pixels(empty.get(), panel(18, 3).get())) << "radius 18, border 3";
    EXPECT_FALSE(same_pixels(empty.get(), panel(20, 3).get()));
    EXPECT_FALSE(same_pixels(empty.get(), panel(18, 2).get()));
    EXPECT_EQ(pixel_at(empty.get(), 12, 60), COLORS.PANEL_BORDER) << "the third pixel of the border";
    EXPECT_EQ(pixel_at(empty.get(), 13, 60), COLORS.WHITE);
    EXPECT_EQ(pixel_at(empty.get(), 150, 12), COLORS.PANEL_BORDER);
    EXPECT_EQ(pixel_at(empty.get(), 150, 13), COLORS.WHITE);

    // The label's image is centred on the button's centre, across and down.
    const SurfacePtr labelled = button("기차");
    const SurfacePtr expected = panel(18, 3);
    const Rect placed = draw_text(expected.get(), font.get(), "기차", label_color, Anchor::center, rect.center());
    EXPECT_EQ(placed.center(), rect.center());
    EXPECT_TRUE(same_pixels(labelled.get(), expected.get()));
    const SurfacePtr lower = panel(18, 3);
    draw_text(lower.get(), font.get(), "기차", label_color, Anchor::center, {rect.center().x, rect.center().y + 1});
    EXPECT_FALSE(same_pixels(labelled.get(), lower.get())) << "one pixel lower is another picture";
}

TEST(WrappedText, StepsByTheLineSizePlusTheGapAndAlignsLeftOrCentre)
{
    ASSERT_EQ(TTF_WasInit() > 0 || TTF_Init() == 0, true);
    const FontPtr font = open_built_in_face(30);
    const Rect rect{20, 30, 400, 300};
    // Lines advance by the font's line skip plus the gap of 12, and the block leaves out the gap
    // after its last line. With a line skip of 40, for example, the step is 52, the block 3 * 52 -
    // 12 = 144, and the top 30 + (300 - 144) / 2 = 108.
    const int step = TTF_FontLineSkip(font.get()) + 12;
    const int block = 3 * step - 12; // three lines, the middle one empty
    const int top = rect.y + (rect.h - block) / 2;
    for (const TextAlign align : {TextAlign::left, TextAlign::center}) {
        const SurfacePtr drawn = blank_screen(440, 360);
        draw_wrapped_text(drawn.get(), "가나다\n\n라마", font.get(), INK, rect, 12, align);
        const SurfacePtr expected = blank_screen(440, 360);
        if (align == TextAlign::left) {
            draw_text(expected.get(), font.get(), "가나다", INK, Anchor::topleft, {rect.x, top});
            // Two steps down, not one: the empty paragraph between the texts takes up a full line
            // although nothing is drawn for it.
            draw_text(expected.get(), font.get(), "라마", INK, Anchor::topleft, {rect.x, top + 2 * step});
        } else {
            draw_text(expected.get(), font.get(), "가나다", INK, Anchor::midtop, {rect.center().x, top});
            draw_text(expected.get(), font.get(), "라마", INK, Anchor::midtop, {rect.center().x, top + 2 * step});
        }
        EXPECT_TRUE(same_pixels(drawn.get(), expected.get())) << (align == TextAlign::left ? "left" : "centre");
    }
}

TEST(WrapText, AnyUnicodeWhiteSpaceSeparatesWordsButOnlyALineFeedBreaksParagraphs)
{
    const struct {
        const char* name;
        const char* text;
        Lines expected;
    } cases[] = {
        {"no-break space", "ab\u00a0cd", {"ab cd"}},      {"line separator", "ab\u2028cd", {"ab cd"}},
        {"paragraph separator", "ab\u2029cd", {"ab cd"}}, {"carriage return", "ab\rcd", {"ab cd"}},
        {"em space and tab", "ab\u2003\tcd", {"ab cd"}},  {"line feed", "ab\ncd", {"ab", "cd"}},
    };
    for (const auto& c : cases) {
        // At 1000 pixels no text here is wide enough to wrap, so a second line can only come from
        // a line feed.
        EXPECT_EQ(wrap_text(c.text, ten_per_character, 1000), c.expected) << c.name;
    }
}

} // namespace

TEST(TextWidth, TheBrowsersFaceWithOneSyllableMeasuresEveryTextAsTheFullFaceDoes)
{
    ASSERT_EQ(TTF_Init(), 0);
    const FontPtr full = open_built_in_face(40);
    const FontPtr web(TTF_OpenFont(JOGAKMAL_WEB_FACE, 40));
    ASSERT_TRUE(full && web);
    // The face must really lack this syllable; if it had every glyph, equal widths would prove
    // nothing about text it cannot draw.
    ASSERT_EQ(TTF_GlyphIsProvided32(web.get(), U'장'), 0) << "the browser's face carries 가 alone";
    for (const std::string_view text :
         {"○장에 가서 싱싱한 고등어를 두 마리 샀습니다.", "○○밥을 거르지 않고 꼭 챙겨 먹습니다.",
          "이번 단계 점수 3 / 6", "가나다 ABC 123", "똠방각하"}) {
        EXPECT_EQ(text_width(web.get(), text), text_width(full.get(), text)) << text;
    }
}
