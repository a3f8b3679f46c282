/*
 * Draws the menu, top bar, toast, completion, guide and records screens onto the window surface.
 * The constructor opens three fonts and points the assignable draw callables at their default
 * methods, which lay out in board pixels and share one text image cache. Layout arithmetic sits in
 * free functions that need no surface, so positions can be worked out without drawing. Completion
 * screens put a white veil over the board before their text, and the veil's result is remembered
 * between frames. The guide scrolls by whole lines, the records by pixels.
 */
#include "screens/ui.hpp"

#include "screens/platform_utils.hpp"
#include "screens/senior_helpers.hpp"

#include <algorithm>
#include <optional>
#include <string_view>
#include <tuple>

namespace {

constexpr int LICENSE_FIRST_TOP = 110;
constexpr int LICENSE_HEADING_Y = 54;
constexpr int LICENSE_BAND_BOTTOM_MARGIN = 60;
constexpr int SIDE_LINES_TOP = 30;
// The toast's text is centred this far above the bottom edge, in a box 36 px
// wider and 20 px taller than the text.
constexpr int FEEDBACK_CENTRE_FROM_BOTTOM = 52;
constexpr int FEEDBACK_BOX_GROWTH_X = 36;
constexpr int FEEDBACK_BOX_GROWTH_Y = 20;

Rect feedback_text_rect(int screen_w, int screen_h, int text_w, int text_h)
{
    return place_rect(text_w, text_h, Anchor::center, {screen_w / 2, screen_h - FEEDBACK_CENTRE_FROM_BOTTOM});
}

} // namespace

std::vector<std::pair<std::size_t, int>> license_line_positions(int scroll_offset, int screen_height,
                                                                const GuideMetrics& metrics)
{
    const std::vector<std::string>& lines = license_lines();
    std::vector<std::pair<std::size_t, int>> shown;
    const long long step = guide_line_step(metrics);
    const long long band_bottom = screen_height - LICENSE_BAND_BOTTOM_MARGIN;
    // 64-bit, so any offset the wheel can reach stays a plain position.
    long long y = LICENSE_FIRST_TOP - static_cast<long long>(scroll_offset) * step;
    for (std::size_t i = 0; i < lines.size(); ++i, y += step) {
        if (y >= metrics.band_top && y + metrics.line_height <= band_bottom) {
            shown.emplace_back(i, static_cast<int>(y));
        }
    }
    return shown;
}

int guide_line_step(const GuideMetrics& metrics)
{
    // A missing font gives zero metrics; the floor of 1 keeps the step usable as a divisor in
    // license_max_scroll. Taking the line height as well stops lines overlapping when the font's
    // skip is smaller.
    return std::max({metrics.line_step, metrics.line_height, 1});
}

// The smallest offset that brings the last line fully into the band, rounded up to a whole line.
// With 50 lines, step 30, line height 28 and a height of 720, the last line ends at 1608 against a
// band bottom of 660; the overflow of 948 needs 32 steps. Zero when everything fits.
int license_max_scroll(int screen_height, const GuideMetrics& metrics)
{
    const long long step = guide_line_step(metrics);
    const long long last_top = LICENSE_FIRST_TOP + static_cast<long long>(license_lines().size() - 1) * step;
    const long long overflow = last_top + metrics.line_height - (screen_height - LICENSE_BAND_BOTTOM_MARGIN);
    return overflow <= 0 ? 0 : static_cast<int>((overflow + step - 1) / step);
}

namespace {

// Blends white over `area`, more opaque as alpha rises. It allocates a surface of the full area on
// each call, which is the cost draw_cached_veil tries to avoid. If that allocation fails, the
// screen is left unveiled.
void veil_area(SDL_Surface* screen, const SDL_Rect& area, Uint8 alpha)
{
    if (!screen || area.w <= 0 || area.h <= 0) {
        return;
    }
    const SurfacePtr veil(SDL_CreateRGBSurfaceWithFormat(0, area.w, area.h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!veil) {
        return;
    }
    SDL_FillRect(veil.get(), nullptr, SDL_MapRGBA(veil->format, 255, 255, 255, alpha));
    SDL_SetSurfaceBlendMode(veil.get(), SDL_BLENDMODE_BLEND);
    // SDL_BlitSurface writes the clipped rectangle back into its destination argument, so it gets
    // a copy.
    SDL_Rect at = area;
    SDL_BlitSurface(veil.get(), nullptr, screen, &at);
}

} // namespace

void draw_veil(SDL_Surface* screen, int width, int height, Uint8 alpha)
{
    veil_area(screen, {0, 0, width, height}, alpha);
}

namespace {

// The one pixel value that fills `region` of the surface, if it holds only one.
std::optional<Uint32> uniform_pixel(SDL_Surface* surface, const SDL_Rect& region)
{
    // The pixels are read directly as four-byte values, so other depths and surfaces that need
    // locking give no answer, and callers fall back to real blending. The region must already lie
    // inside the surface, as nothing here clamps it.
    if (surface->format->BytesPerPixel != 4 || region.w <= 0 || region.h <= 0 || SDL_MUSTLOCK(surface)) {
        return std::nullopt;
    }
    const auto* pixels = static_cast<const Uint8*>(surface->pixels);
    Uint32 first = 0;
    SDL_memcpy(&first, pixels + region.y * surface->pitch + region.x * 4, 4);
    // A row filled with the first pixel is compared with each row of the region, stopping at the
    // first difference, so a mixed frame usually costs little to reject.
    std::vector<Uint32> row(static_cast<std::size_t>(region.w), first);
    for (int y = region.y; y < region.y + region.h; ++y) {
        if (SDL_memcmp(pixels + y * surface->pitch + region.x * 4, row.data(), row.size() * 4) != 0) {
            return std::nullopt;
        }
    }
    return first;
}

} // namespace

// Blending a constant veil over a single-coloured board gives a single colour again, so that case
// becomes one plain fill. The colour under the veil comes from filled_with or from a scan of the
// pixels; a board with mixed pixels is blended in full.
void UIRenderer::draw_cached_veil(Uint8 alpha) const
{
    if (!screen) {
        return;
    }
    // The veil lies over the board as shown; the margin around it stays as it is.
    const Rect board = view.to_window(Rect{0, 0, sizes.width, sizes.height});
    // The board is cut to the window, because uniform_pixel reads memory without bounds checks. On
    // a board starting at -10 and ending at 790, x becomes 0 and the width 790.
    SDL_Rect region{std::max(0, board.x), std::max(0, board.y), 0, 0};
    region.w = std::min(board.right(), screen->w) - region.x;
    region.h = std::min(board.bottom(), screen->h) - region.y;
    if (region.w <= 0 || region.h <= 0) {
        return;
    }
    // filled_with is believed without looking at the pixels, so it may be set only while the board
    // holds nothing but that colour. It is stored as a table colour and has to pass through the
    // look to match what is on screen.
    const std::optional<Color> filled = filled_with ? std::optional(shown_color(*filled_with, look)) : std::nullopt;
    const std::optional<Uint32> under =
        filled ? std::optional<Uint32>(SDL_MapRGB(screen->format, filled->r, filled->g, filled->b))
               : uniform_pixel(screen, region);
    // The hint serves one call only: once the veil is down the board has another colour, and a
    // later call must not reuse the old one.
    filled_with.reset();
    if (!under) {
        veil_area(screen, region, alpha);
        return;
    }
    // Everything that can change the blended colour is compared here. Height is not, because the
    // sample is a single row.
    const bool stale = !veiled_known || veiled_width != region.w || veiled_format != screen->format->format ||
                       veiled_under != *under || veiled_alpha != alpha;
    if (stale) {
        // One row blended by the same blitter that would blend each row of the
        // frame: its colour is the veiled frame's, whatever the frame's size.
        const SurfacePtr row(SDL_CreateRGBSurfaceWithFormat(0, region.w, 1, 32, screen->format->format));
        if (!row) {
            veil_area(screen, region, alpha);
            return;
        }
        SDL_FillRect(row.get(), nullptr, *under);
        draw_veil(row.get(), region.w, 1, alpha);
        veiled_pixel = uniform_pixel(row.get(), {0, 0, region.w, 1});
        // Set even when the sample row came out uneven and veiled_pixel is empty, so that outcome
        // is remembered too and the row is not rebuilt every frame.
        veiled_known = true;
        veiled_width = region.w;
        veiled_format = screen->format->format;
        veiled_under = *under;
        veiled_alpha = alpha;
    }
    if (veiled_pixel) {
        SDL_FillRect(screen, &region, *veiled_pixel);
    } else {
        veil_area(screen, region, alpha);
    }
}

UIRenderer::UIRenderer(SDL_Surface* window_surface, const LanguageManager& language_manager,
                       const ScreenSettings& screen_sizes)
    : screen(window_surface), lang(language_manager), sizes(screen_sizes),
      fonts([](int size) { return load_ui_font(size); })
{
    // Opened now, as they always were: a missing face shows at start-up, not mid-game.
    std::ignore = large();
    std::ignore = medium();
    std::ignore = small();
    // These callables capture `this`, so they stay tied to this object's address; a copy of them
    // held elsewhere must not outlive the renderer.
    draw_menu = [this] { default_draw_menu(); };
    draw_top_bar = [this](const Lines& left, const std::optional<std::string>& center,
                          const std::optional<Lines>& right) { default_draw_top_bar(left, center, right); };
    draw_feedback = [this](const std::string& text, Color color) { default_draw_feedback(text, color); };
    draw_level_complete = [this](const Lines& lines, bool is_last) { default_draw_level_complete(lines, is_last); };
    draw_game_complete = [this](const Lines& lines) { default_draw_game_complete(lines); };
    draw_license = [this](int scroll_offset) { default_draw_license(scroll_offset); };
    draw_records = [this](const RecordsLayout& layout, int scroll_offset) {
        default_draw_records(layout, scroll_offset);
    };
}

Rect records_button_rect(int screen_width)
{
    // 300 is the 276 px width plus a 24 px margin: on a board 1280 wide the button spans 980 to
    // 1256. The other corner buttons use the same size and margin.
    return {screen_width - 300, 24, 276, 76};
}

Rect guide_button_rect()
{
    return {24, 24, 276, 76};
}

Rect full_screen_button_rect(int screen_height)
{
    // 100 is the 76 px height plus the 24 px margin, so at a height of 720 the button runs from
    // 620 to 696.
    return {24, screen_height - 100, 276, 76};
}

Rect settings_button_rect(int screen_width, int screen_height)
{
    return {screen_width - 300, screen_height - 100, 276, 76};
}

void UIRenderer::default_draw_menu() const
{
    const int mid_x = sizes.width / 2;
    const int h = sizes.height;
    TextImageCache* cache = &text_cache;
    draw_text(target(), large(), lang.get_title(), COLORS.BLACK, Anchor::center, {mid_x, 120}, cache);
    draw_text(target(), medium(), lang.get_subtitle(), COLORS.DARK_GRAY, Anchor::center, {mid_x, 190}, cache);
    draw_text(target(), medium(), lang.get_text("press_space"), COLORS.BLACK, Anchor::center, {mid_x, h - 170}, cache);
    draw_text(target(), small(), lang.get_text("controls"), COLORS.DARK_GRAY, Anchor::center, {mid_x, h - 120}, cache);
    // The guide has a button of its own, for touch as well as for the I key its label names.
    draw_button(target(), guide_button_rect(), lang.get_text("guide_button"), small(), COLORS.WHITE, COLORS.BLACK,
                COLORS.BLACK, cache);
    draw_button(target(), records_button_rect(sizes.width), lang.get_text("records_button"), small(), COLORS.WHITE,
                COLORS.BLACK, COLORS.BLACK, cache);
    draw_button(target(), full_screen_button_rect(h),
                lang.get_text(full_screen ? "window_button" : "full_screen_button"), small(), COLORS.WHITE,
                COLORS.BLACK, COLORS.BLACK, cache);
    draw_button(target(), settings_button_rect(sizes.width, h), lang.get_text("settings_button"), small(), COLORS.WHITE,
                COLORS.BLACK, COLORS.BLACK, cache);
}

// The side columns are not limited in number of lines. The panel ends at y 112, so with a line
// skip of 36 two lines start at 30 and 66 and fit, while a third would start at 102 and run over
// the edge.
void UIRenderer::default_draw_top_bar(const Lines& left_lines, const std::optional<std::string>& center_line,
                                      const std::optional<Lines>& right_lines) const
{
    const int w = sizes.width;
    // The side lines step by the font's own line size, so two lines never touch.
    const int line_step = small() ? TTF_FontLineSkip(small()) : 0;
    draw_panel(target(), {20, 16, w - 40, 96}, COLORS.WHITE, COLORS.PANEL_BORDER, 18, 2);
    for (std::size_t i = 0; i < left_lines.size(); ++i) {
        draw_text(target(), small(), left_lines[i], COLORS.BLACK, Anchor::topleft,
                  {40, SIDE_LINES_TOP + line_step * static_cast<int>(i)}, &text_cache);
    }
    if (center_line && !center_line->empty()) {
        // 54 sits ten pixels above the box's middle, leaving room under the line.
        draw_text(target(), medium(), *center_line, COLORS.HEADER, Anchor::center, {w / 2, 54}, &text_cache);
    }
    if (right_lines) {
        for (std::size_t i = 0; i < right_lines->size(); ++i) {
            draw_text(target(), small(), (*right_lines)[i], COLORS.BLACK, Anchor::topright,
                      {w - 40, SIDE_LINES_TOP + line_step * static_cast<int>(i)}, &text_cache);
        }
    }
}

Rect feedback_box_rect(int screen_w, int screen_h, int text_w, int text_h)
{
    return feedback_text_rect(screen_w, screen_h, text_w, text_h).inflate(FEEDBACK_BOX_GROWTH_X, FEEDBACK_BOX_GROWTH_Y);
}

// Only the top is wanted, so the text width is passed as 0. The medium font's height stands for
// the image height, which keeps this in step with default_draw_feedback. With a 40 px font and a
// height of 720, the text starts at 648 and the box at 638.
int UIRenderer::feedback_box_top() const
{
    return feedback_box_rect(sizes.width, sizes.height, 0, medium() ? TTF_FontHeight(medium()) : 0).y;
}

void UIRenderer::default_draw_feedback(const std::string& text, Color color) const
{
    // The image is fetched first for its size; draw_text below then finds the same cache entry.
    // Empty text has no image, so the font's height keeps the box from collapsing.
    SDL_Surface* image = text_cache.image(medium(), text, color);
    const int text_w = image ? image->w : 0;
    const int text_h = image ? image->h : (medium() ? TTF_FontHeight(medium()) : 0);
    // In high contrast right and wrong differ by a mark before the words as
    // well as by colour; the standard look keeps the words alone.
    const bool marked = look == Look::high_contrast;
    // For text 40 px high the mark is 30 px and the gap 13, so mark_room is 43. That room is added
    // to the text width before centring, which centres mark and words as one group.
    const int mark_size = marked ? text_h * 3 / 4 : 0;
    const int mark_room = marked ? mark_size + text_h / 3 : 0;
    const Rect text_rect = feedback_text_rect(sizes.width, sizes.height, mark_room + text_w, text_h);
    const Rect box = feedback_box_rect(sizes.width, sizes.height, mark_room + text_w, text_h);
    fill_rounded_rect(target(), box, COLORS.WHITE, 14);
    draw_rounded_outline(target(), box, color, 3, 14);
    if (marked) {
        const Rect square{text_rect.x, text_rect.center().y - mark_size / 2, mark_size, mark_size};
        // The colour alone decides the mark: SUCCESS gives the tick, and any other colour gives
        // the cross.
        draw_answer_mark(target(), square, color == COLORS.SUCCESS, color);
    }
    draw_text(target(), medium(), text, color, Anchor::topleft, {text_rect.x + mark_room, text_rect.y}, &text_cache);
}

namespace {

// The dy values are offsets from the middle of the board, negative ones above it; the keys are
// looked up in the language manager when drawn.
struct CompletionLayout {
    Uint8 veil_alpha;
    const char* heading_key;
    int heading_dy;
    int first_line_dy;
    const char* prompt_key;
    int prompt_dy;
};

void draw_completion(const DrawTarget& target, const UIRenderer& ui, const LanguageManager& lang,
                     const CompletionLayout& layout, const UIRenderer::Lines& summary_lines)
{
    const int mid_x = ui.screen_sizes().width / 2;
    const int mid_y = ui.screen_sizes().height / 2;
    TextImageCache* cache = &ui.text_images();
    // The veil must go down before the texts, or it would wash them out along with the board.
    ui.draw_cached_veil(layout.veil_alpha);
    draw_text(target, ui.large(), lang.get_text(layout.heading_key), COLORS.SUCCESS, Anchor::center,
              {mid_x, mid_y + layout.heading_dy}, cache);
    // Lines step by a fixed 42 px, whatever the font. From -20 they fall at -20, 22 and 64, above
    // the level prompt at 110; a fourth at 106 would run into it.
    for (std::size_t i = 0; i < summary_lines.size(); ++i) {
        draw_text(target, ui.medium(), summary_lines[i], COLORS.BLACK, Anchor::center,
                  {mid_x, mid_y + layout.first_line_dy + 42 * static_cast<int>(i)}, cache);
    }
    draw_text(target, ui.small(), lang.get_text(layout.prompt_key), COLORS.DARK_GRAY, Anchor::center,
              {mid_x, mid_y + layout.prompt_dy}, cache);
}

} // namespace

void UIRenderer::default_draw_level_complete(const Lines& summary_lines, bool is_last_level) const
{
    draw_completion(target(), *this, lang,
                    {215, "complete", -80, -20, is_last_level ? "press_space" : "next_level", 110}, summary_lines);
}

void UIRenderer::default_draw_game_complete(const Lines& summary_lines) const
{
    draw_completion(target(), *this, lang, {225, "all_complete", -70, -10, "menu", 115}, summary_lines);
}

GuideMetrics UIRenderer::guide_metrics() const
{
    // The heading is centred on its y, so its image ends half its height below.
    const int heading_height = large() ? TTF_FontHeight(large()) : 0;
    const int line_height = small() ? TTF_FontHeight(small()) : 0;
    // The band starts where the heading's image ends. Subtracting the halved height and adding the
    // whole one keeps odd heights exact: 61 gives 54 - 30 + 61 = 85.
    return {small() ? TTF_FontLineSkip(small()) : 0, line_height,
            LICENSE_HEADING_Y - heading_height / 2 + heading_height};
}

void UIRenderer::default_draw_license(int scroll_offset) const
{
    const std::vector<std::string>& lines = license_lines();
    TextImageCache* cache = &text_cache;
    draw_text(target(), large(), lang.get_text("license_title"), COLORS.BLACK, Anchor::center,
              {sizes.width / 2, LICENSE_HEADING_Y}, cache);
    for (const auto& [index, top] : license_line_positions(scroll_offset, sizes.height, guide_metrics())) {
        const std::string& line = lines[index];
        draw_text(target(), small(), line.empty() ? " " : line, COLORS.BLACK, Anchor::topleft, {42, top}, cache);
    }
    // Where lines lie below the band, the bottom line says so.
    const bool more_below = scroll_offset < license_max_scroll(sizes.height, guide_metrics());
    draw_text(target(), small(), lang.get_text(more_below ? "press_esc_more" : "press_esc"), COLORS.DARK_GRAY,
              Anchor::center, {sizes.width / 2, sizes.height - 26}, cache);
}

// Shares the guide's heading position, so the records band begins 8 px under the same heading
// height.
RecordsMetrics UIRenderer::records_metrics() const
{
    return {sizes.width, sizes.height, medium() ? TTF_FontLineSkip(medium()) : 0,
            small() ? TTF_FontLineSkip(small()) : 0, guide_metrics().band_top + 8};
}

// The layout's y values count from the top of the scrolled content, and dy moves them onto the
// board. With the band at 93 and a scroll of 200, dy is -107 and a panel at 250 is drawn at 143.
// Title and bottom prompt are drawn before the clip is set because they lie outside the band.
void UIRenderer::default_draw_records(const RecordsLayout& layout, int scroll_offset) const
{
    TextImageCache* cache = &text_cache;
    draw_text(target(), large(), layout.title, COLORS.BLACK, Anchor::center, {sizes.width / 2, LICENSE_HEADING_Y},
              cache);
    const bool more_below = scroll_offset < records_max_scroll(layout);
    draw_text(target(), small(), lang.get_text(more_below ? "press_esc_more" : "press_esc"), COLORS.DARK_GRAY,
              Anchor::center, {sizes.width / 2, sizes.height - 26}, cache);

    // The content scrolls inside its band and is cut off at its edges.
    const Rect band = view.to_window(Rect{0, layout.band_top, sizes.width, layout.band_bottom - layout.band_top});
    const SDL_Rect clip{band.x, band.y, band.w, band.h};
    SDL_SetClipRect(screen, &clip);
    const int dy = layout.band_top - scroll_offset;
    const auto moved = [dy](Rect r) { return Rect{r.x, r.y + dy, r.w, r.h}; };
    // Goes straight to SDL rather than through a DrawTarget, so it has to apply both the window
    // mapping and the look's colour itself.
    const auto fill = [this](Rect r, Color table_color) {
        const Rect shown = view.to_window(r);
        SDL_Rect area{shown.x, shown.y, shown.w, shown.h};
        const Color color = shown_color(table_color, look);
        SDL_FillRect(screen, &area, SDL_MapRGB(screen->format, color.r, color.g, color.b));
    };
    for (const Rect& panel : layout.panels) {
        draw_panel(target(), moved(panel), COLORS.WHITE, COLORS.PANEL_BORDER, 18, 2);
    }
    for (const Rect& axis : layout.axes) {
        fill(moved(axis), COLORS.BLACK);
    }
    for (const Rect& bar : layout.bars) {
        fill(moved(bar), RECORDS_CHART_COLOR);
    }
    // The goal's dashes in ink with a white edge, so they show over a bar as over the panel.
    for (const Rect& dash : layout.goal_dashes) {
        fill(moved(dash).inflate(6, 6), COLORS.WHITE);
    }
    for (const Rect& dash : layout.goal_dashes) {
        fill(moved(dash), COLORS.BLACK);
    }
    for (const RecordsSegment& line : layout.lines) {
        draw_thick_line(target(), {line.from.x, line.from.y + dy}, {line.to.x, line.to.y + dy}, RECORDS_LINE_WIDTH,
                        RECORDS_CHART_COLOR);
    }
    // Half the size as corner radius makes each dot round. Dots come after the lines so that they
    // cover the joints.
    for (const Point& dot : layout.dots) {
        fill_rounded_rect(
            target(),
            {dot.x - RECORDS_DOT_SIZE / 2, dot.y + dy - RECORDS_DOT_SIZE / 2, RECORDS_DOT_SIZE, RECORDS_DOT_SIZE},
            RECORDS_CHART_COLOR, RECORDS_DOT_SIZE / 2);
    }
    for (const RecordsText& text : layout.texts) {
        draw_text(target(), text.medium ? medium() : small(), text.text, text.color, text.anchor,
                  {text.at.x, text.at.y + dy}, cache);
    }
    // The clip stays on the surface until changed, so without this reset later drawing would be
    // cut to the band. An early return added above would have to reset it too.
    SDL_SetClipRect(screen, nullptr);
}
