/*
 * Divides a screen between one question board and a grid of equal option buttons. The buttons
 * claim their height first and the board takes what remains, both held between a minimum and a
 * maximum. A caller that needs the lower edge free gets a margin from bottom_margin_clear_of and
 * passes it in.
 */
#include "flow/board_layout.hpp"

#include <algorithm>

namespace {

constexpr int BUTTON_GAP = 24;
constexpr int TOP_MARGIN = 130;
constexpr int BOARD_GAP = 26;
constexpr int MIN_BOARD_HEIGHT = 170;
constexpr int MIN_BUTTON_HEIGHT = 60;

} // namespace

BoardLayout compute_board_layout(int screen_width, int screen_height, int option_count, int columns, int prompt_lines,
                                 int bottom_margin)
{
    const int board_width = std::min(1120, screen_width - 80);
    const int board_x = (screen_width - board_width) / 2;
    // Rounds up: 5 options in 2 columns give (5 + 1) / 2 = 3 rows. No options still count as one
    // row, so the division by `rows` below holds; `columns` must be at least 1.
    const int rows = std::max(1, (option_count + columns - 1) / columns);

    const bool tall_prompt = prompt_lines > 4;
    const int max_button_height = tall_prompt ? 96 : 126;
    const int max_board_height = tall_prompt ? 460 : 380;

    const int space = screen_height - TOP_MARGIN - BOARD_GAP - std::max(BOARD_BOTTOM_MARGIN, bottom_margin);
    int button_height =
        static_cast<int>(static_cast<double>(space - MIN_BOARD_HEIGHT - BUTTON_GAP * (rows - 1)) / rows);
    button_height = std::max(MIN_BUTTON_HEIGHT, std::min(max_button_height, button_height));
    const int buttons_height = rows * button_height + BUTTON_GAP * (rows - 1);
    // On 1280x720 with 4 options, 2 columns and a short prompt, `space` is 524, a button's 165 is
    // cut to 126, the grid takes 276 and the board gets 248.
    const int board_height = std::max(MIN_BOARD_HEIGHT, std::min(max_board_height, space - buttons_height));

    BoardLayout layout;
    layout.board_rect = {board_x, TOP_MARGIN, board_width, board_height};
    layout.prompt_rect = layout.board_rect.inflate(-56, -40);

    const int button_width = static_cast<int>(static_cast<double>(board_width - BUTTON_GAP * (columns - 1)) / columns);
    const int first_row_top = layout.board_rect.bottom() + BOARD_GAP;
    for (int i = 0; i < option_count; ++i) {
        const int row = i / columns;
        const int column = i % columns;
        layout.option_rects.push_back({board_x + column * (button_width + BUTTON_GAP),
                                       first_row_top + row * (button_height + BUTTON_GAP), button_width,
                                       button_height});
    }
    return layout;
}

int bottom_margin_clear_of(int screen_height, int obstacle_top)
{
    // The ring lies 2-6 px outside its button; two more keep it off the obstacle's edge.
    constexpr int RING_CLEARANCE = 8;
    // With a 720-pixel screen, an obstacle at 640 gives 80 + 8 = 88, while one at 700 gives 28 and
    // the usual 40 stands.
    return std::max(BOARD_BOTTOM_MARGIN, screen_height - obstacle_top + RING_CLEARANCE);
}
