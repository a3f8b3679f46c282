/*
 * Draws lines, rounded shapes, focus rings and text on an SDL surface, and works out where wrapped
 * lines, grid cells and the moving selection go. Callers give shapes in board pixels; the drawing
 * code turns them into window pixels through target.view and colours through target.shown, then
 * fills rounded shapes row by row with spans. Text takes its image from a cache if there is one,
 * or renders it anew for that one call. The layout functions draw nothing and keep no state, so
 * their results depend on their arguments alone.
 */
#include "screens/senior_helpers.hpp"

#include "base/utf8.hpp"
#include "screens/font_book.hpp"
#include "screens/text_cache.hpp"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

// Expects a colour that has already been through target.shown, as the callers here pass it;
// mapping a table colour directly would skip that step.
Uint32 map_color(const SDL_Surface* screen, Color color)
{
    return SDL_MapRGB(screen->format, color.r, color.g, color.b);
}

// The span is half open, [x_from, x_to). An empty or reversed one draws nothing, so callers can
// pass edges that have met or crossed without checking them first.
void fill_span(SDL_Surface* screen, int x_from, int x_to, int y, Uint32 pixel)
{
    if (x_to > x_from) {
        SDL_Rect span{x_from, y, x_to - x_from, 1};
        SDL_FillRect(screen, &span, pixel);
    }
}

// Columns left out at each end of `row` of a rounded rectangle `height` rows
// tall: a pixel counts when its centre lies inside the corner's quarter circle.
int corner_inset(int row, int height, int radius)
{
    // Counts the row from the nearer end, with -1 for the straight middle part. With height 40 and
    // radius 10, rows 0 to 9 give 0 to 9, rows 30 to 39 give 9 down to 0, and the rest give -1.
    const int from_edge = row < radius ? row : (row >= height - radius ? height - 1 - row : -1);
    if (from_edge < 0 || radius <= 0) {
        return 0;
    }
    // dy runs from the row's centre to the centre of the corner's circle, and reach is half the
    // circle's width at that row. With radius 10, row 0 has dy 9.5 and reach about 3.12, so the
    // inset is ceil(6.38) = 7; by row 9 it has shrunk to 0.
    const double dy = radius - (from_edge + 0.5);
    const double reach = std::sqrt(std::max(0.0, static_cast<double>(radius) * radius - dy * dy));
    return std::max(0, static_cast<int>(std::ceil(radius - 0.5 - reach)));
}

// A radius above half the shorter side would make opposite corners overlap, so it is cut down: a
// 60 by 20 rectangle asked for radius 18 gets 10.
int usable_radius(const Rect& rect, int radius)
{
    return std::clamp(radius, 0, std::min(rect.w, rect.h) / 2);
}

// Horizontal extent [from, to) of an ellipse inscribed in `box` on pixel row y.
std::pair<int, int> ellipse_span(const Rect& box, int y)
{
    const double a = box.w / 2.0;
    const double b = box.h / 2.0;
    const double cx = box.x + a;
    const double cy = box.y + b;
    if (a <= 0 || b <= 0) {
        return {0, 0};
    }
    // The row centre's distance from the middle as a share of the half height; beyond 1 either way
    // the row misses the ellipse and gets an empty span. In a 10 by 10 box at the origin, row 0
    // has t = -0.9 and a half width of about 2.18, which gives [3, 7).
    const double t = (y + 0.5 - cy) / b;
    if (t * t > 1.0) {
        return {0, 0};
    }
    const double half = a * std::sqrt(1.0 - t * t);
    // Pixels whose centre lies inside the ellipse.
    return {static_cast<int>(std::ceil(cx - half - 0.5)), static_cast<int>(std::floor(cx + half - 0.5)) + 1};
}

// The white space that separates words (the characters Python's str.isspace accepts).
bool is_white_space(char32_t c)
{
    // The no-break spaces 0xA0 and 0x202F are in the list too, so a line can break at them, and
    // wrap_text puts a plain space in their place when it joins the words.
    return (c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x20) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Works on code points so that a character of several bytes is tested whole, and gives the words
// back as UTF-8. Runs of white space count as one separator; a blank paragraph gives no words,
// which wrap_text turns into an empty line.
std::vector<std::string> split_words(std::u32string_view paragraph)
{
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < paragraph.size()) {
        while (i < paragraph.size() && is_white_space(paragraph[i])) {
            ++i;
        }
        const std::size_t start = i;
        while (i < paragraph.size() && !is_white_space(paragraph[i])) {
            ++i;
        }
        // White space at the paragraph's end leaves start at the end with no word after it;
        // without this test an empty word would be added.
        if (i > start) {
            words.push_back(to_utf8(paragraph.substr(start, i - start)));
        }
    }
    return words;
}

std::tuple<int, int> centre_of(const Rect& rect)
{
    const Point c = rect.center();
    return {c.x, c.y};
}

} // namespace

// Stamps a filled square at each step along the line, in window pixels. The ends are therefore
// square and reach about half the width past the given points.
void draw_thick_line(const DrawTarget& target, Point board_from, Point board_to, int board_width, Color color)
{
    SDL_Surface* screen = target.surface;
    if (!screen || board_width <= 0) {
        return;
    }
    const Point from = target.view.to_window(board_from);
    const Point to = target.view.to_window(board_to);
    const int width = target.view.length(board_width);
    const Color shown = target.shown(color);
    const Uint32 value = SDL_MapRGB(screen->format, shown.r, shown.g, shown.b);
    // Stepping along the longer axis moves the stamp at most one pixel at a time on either axis,
    // so the line has no gaps: from (0, 0) to (10, 4) there are 11 stamps.
    const int steps = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y));
    for (int i = 0; i <= steps; ++i) {
        // When both ends fall on the same pixel, steps is 0; the single stamp is then drawn at t =
        // 0 without dividing by zero.
        const double t = steps == 0 ? 0.0 : static_cast<double>(i) / steps;
        const int x = static_cast<int>(std::lround(from.x + (to.x - from.x) * t));
        const int y = static_cast<int>(std::lround(from.y + (to.y - from.y) * t));
        SDL_Rect stamp{x - width / 2, y - width / 2, width, width};
        SDL_FillRect(screen, &stamp, value);
    }
}

void fill_rounded_rect(const DrawTarget& target, const Rect& board_rect, Color color, int radius)
{
    SDL_Surface* screen = target.surface;
    const Rect rect = target.view.to_window(board_rect);
    if (!screen || rect.w <= 0 || rect.h <= 0) {
        return;
    }
    // The radius is scaled before it is limited, since corner_inset counts in window rows.
    // draw_rounded_outline gets its outer edge in the same way, so fill and outline match when
    // given the same radius.
    const int r = usable_radius(rect, target.view.length(radius));
    const Uint32 pixel = map_color(screen, target.shown(color));
    for (int row = 0; row < rect.h; ++row) {
        const int inset = corner_inset(row, rect.h, r);
        fill_span(screen, rect.x + inset, rect.right() - inset, rect.y + row, pixel);
    }
}

void draw_rounded_outline(const DrawTarget& target, const Rect& board_rect, Color color, int board_width, int radius)
{
    SDL_Surface* screen = target.surface;
    const Rect rect = target.view.to_window(board_rect);
    const int width = target.view.length(board_width);
    if (!screen || rect.w <= 0 || rect.h <= 0 || width <= 0) {
        return;
    }
    const int r = usable_radius(rect, target.view.length(radius));
    // The hollow inside the border. Its corner radius is smaller by the border's width, so both
    // arcs share a centre and the ring stays evenly thick: radius 18 with width 3 leaves 15.
    const Rect inner{rect.x + width, rect.y + width, rect.w - 2 * width, rect.h - 2 * width};
    const int inner_r = usable_radius(inner, r - width);
    const Uint32 pixel = map_color(screen, target.shown(color));
    for (int row = 0; row < rect.h; ++row) {
        const int outer_inset = corner_inset(row, rect.h, r);
        const int from = rect.x + outer_inset;
        const int to = rect.right() - outer_inset;
        const int inner_row = row - width;
        // Rows of the top and bottom border have no hollow and are filled right across; with
        // height 60 and width 3 these are rows 0 to 2 and 57 to 59. The other rows get a piece at
        // the left and one at the right.
        if (inner.w <= 0 || inner.h <= 0 || inner_row < 0 || inner_row >= inner.h) {
            fill_span(screen, from, to, rect.y + row, pixel);
            continue;
        }
        const int inner_inset = corner_inset(inner_row, inner.h, inner_r);
        fill_span(screen, from, inner.x + inner_inset, rect.y + row, pixel);
        fill_span(screen, inner.right() - inner_inset, to, rect.y + row, pixel);
    }
}

// A tick when `right` is set, otherwise a cross. Points are percentages of the square's width on
// both axes, so the height is not looked at: with a width of 50, at(10, 52) lies 5 across and 26
// down. The tick's two strokes share the point (38, 80) so that they join.
void draw_answer_mark(const DrawTarget& target, const Rect& square, bool right, Color color)
{
    const int s = square.w;
    const int width = std::max(4, s / 8);
    const auto at = [&](int x_percent, int y_percent) {
        return Point{square.x + s * x_percent / 100, square.y + s * y_percent / 100};
    };
    if (right) {
        draw_thick_line(target, at(10, 52), at(38, 80), width, color);
        draw_thick_line(target, at(38, 80), at(90, 20), width, color);
    } else {
        draw_thick_line(target, at(18, 18), at(82, 82), width, color);
        draw_thick_line(target, at(82, 18), at(18, 82), width, color);
    }
}

void draw_panel(const DrawTarget& target, const Rect& rect, Color fill_color, Color border_color, int radius,
                int border_width)
{
    // The fill has to come first: the outline is painted over its edge and would be covered in the
    // other order.
    fill_rounded_rect(target, rect, fill_color, radius);
    draw_rounded_outline(target, rect, border_color, border_width, radius);
}

// Gives a new surface that the caller owns, or null for a null font, an empty text or a failed
// rendering, so callers test the result before using it.
SurfacePtr render_text(TTF_Font* font, std::string_view text, Color color)
{
    if (!font || text.empty()) {
        return nullptr;
    }
    // A string_view need not end in a zero byte, which SDL_ttf's C string does need; hence the
    // copy.
    const std::string line(text);
    return SurfacePtr(TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{color.r, color.g, color.b, 255}));
}

namespace {

// The text at the size it is shown: laid out by the board font's measure, drawn
// with the font of the shown size around the same anchor.
Rect draw_scaled_text(const DrawTarget& target, TTF_Font* font, std::string_view text, Color color, Anchor anchor,
                      Point at)
{
    // Measured with the board font and returned in board pixels, so whatever is laid out from the
    // result stays the same at any window size.
    const Rect placed = place_rect(text_width(font, text), font ? TTF_FontHeight(font) : 0, anchor, at);
    const FontBook::Shown shown = target.fonts->shown(font, target.view.scale);
    // Owns the image when there is no cache to keep it, and so has to live until the blit is done;
    // image itself only borrows.
    SurfacePtr fresh;
    SDL_Surface* image = nullptr;
    if (shown.images) {
        image = shown.images->image(shown.font, text, color);
    } else {
        fresh = render_text(shown.font, text, color);
        image = fresh.get();
    }
    if (image && target.surface) {
        // Placed again from the image's own size, as a font at the shown size need not be exactly
        // the board width times the scale. Using the same anchor keeps centred text centred.
        const Rect drawn = place_rect(image->w, image->h, anchor, target.view.to_window(at));
        SDL_Rect area{drawn.x, drawn.y, drawn.w, drawn.h};
        SDL_BlitSurface(image, nullptr, target.surface, &area);
    }
    return placed;
}

} // namespace

Rect draw_text(const DrawTarget& target, TTF_Font* font, std::string_view text, Color table_color, Anchor anchor,
               Point at, TextImageCache* cache)
{
    // The colour is converted once, here; draw_scaled_text takes it as shown and must not convert
    // it again.
    const Color color = target.shown(table_color);
    // On this path the caller's cache is not used: its images would be made with the board font,
    // while FontBook can bring a cache for the font of the shown size.
    if (target.fonts && !target.view.is_identity()) {
        return draw_scaled_text(target, font, text, color, anchor, at);
    }
    SDL_Surface* screen = target.surface;
    SurfacePtr fresh;
    SDL_Surface* image = nullptr;
    if (cache) {
        image = cache->image(font, text, color);
    } else {
        fresh = render_text(font, text, color);
        image = fresh.get();
    }
    // With no image, as for an empty text, the result still has the font's height and width 0, so
    // a caller that stacks lines by it keeps its spacing.
    const int height = image ? image->h : (font ? TTF_FontHeight(font) : 0);
    const Rect placed = place_rect(image ? image->w : 0, height, anchor, at);
    if (image && screen) {
        SDL_Rect area{placed.x, placed.y, placed.w, placed.h};
        SDL_BlitSurface(image, nullptr, screen, &area);
    }
    return placed;
}

// The label is centred on one line and neither wrapped nor shrunk, so the caller has to pass a
// font at which it fits.
void draw_button(const DrawTarget& target, const Rect& rect, std::string_view label, TTF_Font* font, Color fill_color,
                 Color border_color, Color text_color, TextImageCache* cache)
{
    draw_panel(target, rect, fill_color, border_color, 18, 3);
    draw_text(target, font, label, text_color, Anchor::center, rect.center(), cache);
}

// Gives 0 for a null font, an empty text or a failed measurement, so a result of 0 does not prove
// that the text is empty.
int text_width(TTF_Font* font, std::string_view text)
{
    if (!font || text.empty()) {
        return 0;
    }
    const std::string line(text);
    int w = 0;
    int h = 0;
    return TTF_SizeUTF8(font, line.c_str(), &w, &h) == 0 ? w : 0;
}

// Fills lines greedily, paragraph by paragraph. Every paragraph gives at least one line, so blank
// lines survive: "ab cd\n\nef" in a wide box gives "ab cd", "" and "ef", and an empty text gives
// one empty line.
std::vector<std::string> wrap_text(std::string_view text, const TextMeasure& measure, int max_width)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        const std::string_view paragraph = text.substr(start, end == std::string_view::npos ? end : end - start);
        const std::vector<std::string> words = split_words(to_code_points(paragraph));
        if (words.empty()) {
            lines.emplace_back();
        } else {
            // The first word of a line is never measured: a word too wide for
            // any line stands alone and is not broken.
            std::string current = words.front();
            for (std::size_t i = 1; i < words.size(); ++i) {
                std::string candidate = current + " " + words[i];
                // Measures the whole line so far, not a sum of word widths, so the joining spaces
                // count as well. A line exactly max_width wide still fits.
                if (measure(candidate) <= max_width) {
                    current = std::move(candidate);
                } else {
                    lines.push_back(std::move(current));
                    current = words[i];
                }
            }
            lines.push_back(std::move(current));
        }
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    return lines;
}

std::vector<std::string> wrap_text(std::string_view text, TTF_Font* font, int max_width)
{
    return wrap_text(
        text, [font](std::string_view line) { return text_width(font, line); }, max_width);
}

// The last line has no gap after it, so one gap is taken off: 3 lines with step 30 and gap 6 are
// 84 high and start 8 below the top of a box of 100. A block taller than the box starts at its top
// and runs out below.
int wrapped_block_top(const Rect& rect, int line_count, int line_step, int line_gap)
{
    const int block_height = line_count * line_step - line_gap;
    return rect.y + std::max(0, (rect.h - block_height) / 2);
}

void draw_wrapped_text(const DrawTarget& target, std::string_view text, TTF_Font* font, Color color, const Rect& rect,
                       int line_gap, TextAlign align, TextImageCache* cache)
{
    // With a cache the lines come from there and this stays empty. Without one, `lines` refers to
    // this vector, which therefore has to outlive the loop below.
    const std::vector<std::string> fresh_lines = cache ? std::vector<std::string>{} : wrap_text(text, font, rect.w);
    const std::vector<std::string>& lines = cache ? cache->wrapped(font, text, rect.w) : fresh_lines;
    // Wrapping and stepping both use the board font's measures, so lines break at the same words
    // at any window size; draw_text does the scaling.
    const int line_step = (font ? TTF_FontLineSkip(font) : 0) + line_gap;
    int y = wrapped_block_top(rect, static_cast<int>(lines.size()), line_step, line_gap);
    for (const std::string& line : lines) {
        if (align == TextAlign::left) {
            draw_text(target, font, line, color, Anchor::topleft, {rect.x, y}, cache);
        } else {
            draw_text(target, font, line, color, Anchor::midtop, {rect.center().x, y}, cache);
        }
        y += line_step;
    }
}

// Fills the grid row by row from the left, with gaps between cells but not around them. A count or
// column number of 0 or less gives no cells. A given item_height is used as it is, so the rows may
// then end below the area.
std::vector<Rect> get_grid_rects(const Rect& area_rect, int count, int columns, std::optional<int> item_height, int gap)
{
    std::vector<Rect> cells;
    if (count <= 0 || columns <= 0) {
        return cells;
    }
    // Rounds up, so a last row that is only partly filled still counts: 7 items in 3 columns take
    // 3 rows.
    const int rows = std::max(1, (count + columns - 1) / columns);
    // The fraction is dropped and the spare pixels stay at the right: 325 wide with 3 columns and
    // gap 10 gives cells of 101, ending 2 pixels short.
    const int cell_w = static_cast<int>(static_cast<double>(area_rect.w - gap * (columns - 1)) / columns);
    const int cell_h =
        item_height ? *item_height : static_cast<int>(static_cast<double>(area_rect.h - gap * (rows - 1)) / rows);
    for (int i = 0; i < count; ++i) {
        const int row = i / columns;
        const int column = i % columns;
        cells.push_back({area_rect.x + column * (cell_w + gap), area_rect.y + row * (cell_h + gap), cell_w, cell_h});
    }
    return cells;
}

void draw_focus_outline(const DrawTarget& target, const Rect& rect, Color color, int padding, int board_border_width,
                        int border_radius, bool ellipse)
{
    // The ring is grown in board pixels, before the view's conversion, so its distance from the
    // item scales with everything else.
    const Rect board_grown = rect.inflate(2 * padding, 2 * padding);
    if (!ellipse) {
        draw_rounded_outline(target, board_grown, color, board_border_width, border_radius);
        return;
    }
    SDL_Surface* screen = target.surface;
    const Rect grown = target.view.to_window(board_grown);
    const int border_width = target.view.length(board_border_width);
    if (!screen || grown.w <= 0 || grown.h <= 0 || border_width <= 0) {
        return;
    }
    const Rect inner = grown.inflate(-2 * border_width, -2 * border_width);
    const Uint32 pixel = map_color(screen, target.shown(color));
    for (int y = grown.y; y < grown.bottom(); ++y) {
        const auto [from, to] = ellipse_span(grown, y);
        // The ring on a row is the outer ellipse's span less the inner one's. Near the top and
        // bottom the inner span is empty, and the row is then filled across in one piece.
        const auto [inner_from, inner_to] = inner.w > 0 && inner.h > 0 ? ellipse_span(inner, y) : std::pair{0, 0};
        if (inner_to > inner_from) {
            fill_span(screen, from, inner_from, y, pixel);
            fill_span(screen, inner_to, to, y, pixel);
        } else {
            fill_span(screen, from, to, y, pixel);
        }
    }
}

// Gives the index the focus moves to, comparing centres only. An index out of range is first
// brought into it, keys other than the arrows give that index back, and an empty list gives 0.
int move_selection_by_rects(int current_index, const std::vector<Rect>& rects, SDL_Keycode key)
{
    if (rects.empty()) {
        return 0;
    }
    const int last = static_cast<int>(rects.size()) - 1;
    const int current = std::clamp(current_index, 0, last);
    if (key != SDLK_LEFT && key != SDLK_RIGHT && key != SDLK_UP && key != SDLK_DOWN) {
        return current;
    }
    const auto [cx, cy] = centre_of(rects[static_cast<std::size_t>(current)]);

    // Holds distance along the pressed direction, then sideways offset, then index, and the
    // smallest tuple wins. Sideways offset only breaks ties: on SDLK_RIGHT from (100, 100), a
    // centre at (150, 180) gives (50, 80) and beats one at (160, 100) with (60, 0).
    std::optional<std::tuple<int, int, int>> best;
    for (int i = 0; i <= last; ++i) {
        if (i == current) {
            continue;
        }
        const auto [x, y] = centre_of(rects[static_cast<std::size_t>(i)]);
        const int dx = x - cx;
        const int dy = y - cy;
        std::optional<std::tuple<int, int, int>> key_of;
        if (key == SDLK_LEFT && dx < 0) {
            key_of = std::tuple{-dx, std::abs(dy), i};
        } else if (key == SDLK_RIGHT && dx > 0) {
            key_of = std::tuple{dx, std::abs(dy), i};
        } else if (key == SDLK_UP && dy < 0) {
            key_of = std::tuple{-dy, std::abs(dx), i};
        } else if (key == SDLK_DOWN && dy > 0) {
            key_of = std::tuple{dy, std::abs(dx), i};
        }
        if (key_of && (!best || *key_of < *best)) {
            best = key_of;
        }
    }
    if (best) {
        return std::get<2>(*best);
    }

    // Nothing on the pressed side: the extreme rectangle in that direction.
    std::optional<std::pair<int, int>> chosen;
    // No centre lies beyond the current one here, so the current rectangle is itself the extreme,
    // with sideways offset 0, and the focus stays put instead of wrapping round. Only a rectangle
    // with the very same centre and a lower index would be taken in its place.
    int chosen_index = current;
    for (int i = 0; i <= last; ++i) {
        const auto [x, y] = centre_of(rects[static_cast<std::size_t>(i)]);
        std::pair<int, int> pair;
        bool better = false;
        if (key == SDLK_LEFT) {
            pair = {x, std::abs(y - cy)};
            better = !chosen || pair < *chosen;
        } else if (key == SDLK_RIGHT) {
            // Right and down look for the largest pair, so the sideways offset is negated to let
            // the nearer rectangle still win a tie.
            pair = {x, -std::abs(y - cy)};
            better = !chosen || pair > *chosen;
        } else if (key == SDLK_UP) {
            pair = {y, std::abs(x - cx)};
            better = !chosen || pair < *chosen;
        } else {
            pair = {y, -std::abs(x - cx)};
            better = !chosen || pair > *chosen;
        }
        if (better) {
            chosen = pair;
            chosen_index = i;
        }
    }
    return chosen_index;
}
