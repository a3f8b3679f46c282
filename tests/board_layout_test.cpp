#include "app/constants.hpp"
#include "flow/board_layout.hpp"
#include "screens/platform_utils.hpp"
#include "screens/ui.hpp"

#include <gtest/gtest.h>

namespace {

struct LayoutCase {
    const char* name;
    int screen_w;
    int screen_h;
    int prompt_lines;
    Rect board;
    Rect prompt;
    std::vector<Rect> options;
};

TEST(BoardLayout, FourOptionsInTwoColumns)
{
    // The columns share the board's width with a gap of 24: (1120 - 24) / 2 = 548, so the second
    // starts at 160 + 548 + 24 = 732. The prompt sits 28 inside the board at the sides and 20 at
    // top and bottom. The options start 26 below the board: 130 + 380 + 26 = 536. Up to four
    // prompt lines the board keeps its height at 1440x900; a fifth adds 80 to it and takes 30 from
    // each button.
    const LayoutCase cases[] = {
        {"1440x900",
         1440,
         900,
         1,
         {160, 130, 1120, 380},
         {188, 150, 1064, 340},
         {{160, 536, 548, 126}, {732, 536, 548, 126}, {160, 686, 548, 126}, {732, 686, 548, 126}}},
        {"1440x900, four-line prompt",
         1440,
         900,
         4,
         {160, 130, 1120, 380},
         {188, 150, 1064, 340},
         {{160, 536, 548, 126}, {732, 536, 548, 126}, {160, 686, 548, 126}, {732, 686, 548, 126}}},
        {"1440x900, five-line prompt",
         1440,
         900,
         5,
         {160, 130, 1120, 460},
         {188, 150, 1064, 420},
         {{160, 616, 548, 96}, {732, 616, 548, 96}, {160, 736, 548, 96}, {732, 736, 548, 96}}},
        {"1100x740",
         1100,
         740,
         1,
         {40, 130, 1020, 268},
         {68, 150, 964, 228},
         {{40, 424, 498, 126}, {562, 424, 498, 126}, {40, 574, 498, 126}, {562, 574, 498, 126}}},
    };
    for (const auto& c : cases) {
        const BoardLayout layout = compute_board_layout(c.screen_w, c.screen_h, 4, 2, c.prompt_lines);
        EXPECT_EQ(layout.board_rect, c.board) << c.name;
        EXPECT_EQ(layout.prompt_rect, c.prompt) << c.name;
        EXPECT_EQ(layout.option_rects, c.options) << c.name;
    }
}

TEST(BoardLayout, OtherOptionCounts)
{
    // Eight options in two columns make four rows, so the last one starts three steps of 115 + 24
    // below the first.
    const BoardLayout eight = compute_board_layout(1440, 900, 8, 2, 1);
    ASSERT_EQ(eight.option_rects.size(), 8U);
    EXPECT_EQ(eight.board_rect.h, 172);
    EXPECT_EQ(eight.option_rects[0].h, 115);
    EXPECT_EQ(eight.option_rects[7].y, eight.option_rects[0].y + 3 * (115 + 24));

    for (const int count : {1, 2}) {
        const BoardLayout one_row = compute_board_layout(1440, 900, count, 2, 1);
        for (const Rect& r : one_row.option_rects) {
            EXPECT_EQ(r.y, one_row.option_rects[0].y);
        }
    }
    // The third option wraps: it opens the second row, back in the first column.
    const BoardLayout three = compute_board_layout(1440, 900, 3, 2, 1);
    EXPECT_EQ(three.option_rects[2].x, three.option_rects[0].x);
    EXPECT_GT(three.option_rects[2].y, three.option_rects[0].y);
    EXPECT_TRUE(compute_board_layout(1440, 900, 0, 2, 1).option_rects.empty());
}

// Every window the game can open with, from the least (1024 x 600) to the
// largest: the option buttons and the ring around them end above the feedback
// toast, whose height comes from the real font at that window's size.
TEST(BoardLayout, OptionsEndAboveTheFeedbackAtEveryWindowSize)
{
    ASSERT_EQ(TTF_WasInit() > 0 || TTF_Init() == 0, true);
    constexpr int RING = 6;
    for (const int width : {MIN_SCREEN_WIDTH, 1100, 1440}) {
        for (int height = MIN_SCREEN_HEIGHT; height <= 900; ++height) {
            const FontPtr font = load_ui_font(settings_for_screen(width, height).font_medium);
            // Only the box's top edge is read, so the text's width is given as 0.
            const int toast_top = feedback_box_rect(width, height, 0, TTF_FontHeight(font.get())).y;
            for (const int prompt_lines : {1, 5}) {
                // The toast's top is turned into the layout's bottom margin, an argument the other
                // tests leave at its default.
                const BoardLayout layout =
                    compute_board_layout(width, height, 4, 2, prompt_lines, bottom_margin_clear_of(height, toast_top));
                // Options are laid out row by row, so the last one reaches the lowest.
                const int lowest = layout.option_rects.back().bottom();
                ASSERT_LE(lowest + RING, toast_top) << width << "x" << height << ", " << prompt_lines << " lines";
                // Room for the toast must not be won by moving the board up from 130.
                ASSERT_GE(layout.board_rect.y, 130);
            }
        }
    }
}

TEST(FittedTextSize, StepsDownByTwoToTheFloor)
{
    // A text of 10 lines at every size never fits: the last resort is one step below the floor.
    const auto never_fits = [](int) { return 10; };
    // A line as high as its font size lets the heights be worked out by hand. In the two-line case
    // below, 49 needs 106 pixels and 47 needs 102, both over 98; 45 needs exactly 98, and an exact
    // fit counts.
    const auto line_size = [](int size) { return size; };
    // The heights are those of the prompt at 1440x900 and 1100x740 in the first test. Even the
    // size returned is too large for ten lines here: (29 + 8) * 10 - 8 = 362, over 340.
    EXPECT_EQ(fitted_text_size(340, 49, 34, never_fits, line_size), 29);
    EXPECT_EQ(fitted_text_size(228, 40, 28, never_fits, line_size), 24);
    // One line fits at once.
    EXPECT_EQ(fitted_text_size(
                  340, 49, 34, [](int) { return 1; }, line_size),
              49);
    // Fits once the text wraps to two lines of at most 45 pixels: (45 + 8) * 2 - 8 = 98.
    EXPECT_EQ(fitted_text_size(
                  98, 49, 34, [](int) { return 2; }, line_size),
              45);
}

} // namespace
