#pragma once

#include "base/constants.hpp"
#include "content/language.hpp"
#include "flow/records_view.hpp"
#include "screens/draw_target.hpp"
#include "screens/font_book.hpp"
#include "screens/sdl_handles.hpp"
#include "screens/text_cache.hpp"

#include <SDL.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Draws every screen but the play board: the menu, the play screen's top bar,
// the feedback toast, the two completion screens and the guide screen. It never
// fills the background and never presents.
//
// The six drawing operations are members that can be replaced one by one on a
// constructed renderer (the browser build records them instead of drawing);
// callers always go through the instance. The built-in drawing stays reachable
// through the default_* operations.
// How the guide's lines sit on the screen: they step by the small font's line
// size, and a line is drawn only when it lies whole in the band between the
// heading's bottom and H - 60.
// The menu's small buttons that open the records (top right) and the guide
// (top left); clear of the menu's lines.
[[nodiscard]] Rect records_button_rect(int screen_width);
[[nodiscard]] Rect guide_button_rect();
// The menu's button that puts the desktop window in full screen and back
// (bottom left, under the guide's button, clear of the menu's lines).
[[nodiscard]] Rect full_screen_button_rect(int screen_height);
// The menu's button that opens the settings (bottom right, the full-screen button's mirror).
[[nodiscard]] Rect settings_button_rect(int screen_width, int screen_height);

struct GuideMetrics {
    int line_step = 0;   // the small font's line size
    int line_height = 0; // the height of one rendered line
    int band_top = 0;    // the bottom of the heading's image
};

class UIRenderer {
public:
    using Lines = std::vector<std::string>;

    UIRenderer(SDL_Surface* screen, const LanguageManager& language_manager, const ScreenSettings& sizes);
    UIRenderer(const UIRenderer&) = delete;
    UIRenderer& operator=(const UIRenderer&) = delete;
    UIRenderer(UIRenderer&&) = delete;
    UIRenderer& operator=(UIRenderer&&) = delete;
    ~UIRenderer() = default;

    std::function<void()> draw_menu;
    std::function<void(const Lines& left_lines, const std::optional<std::string>& center_line,
                       const std::optional<Lines>& right_lines)>
        draw_top_bar;
    std::function<void(const std::string& text, Color color)> draw_feedback;
    std::function<void(const Lines& summary_lines, bool is_last_level)> draw_level_complete;
    std::function<void(const Lines& summary_lines)> draw_game_complete;
    std::function<void(int scroll_offset)> draw_license;
    std::function<void(const RecordsLayout& layout, int scroll_offset)> draw_records;

    void default_draw_menu() const;
    void default_draw_top_bar(const Lines& left_lines, const std::optional<std::string>& center_line,
                              const std::optional<Lines>& right_lines) const;
    void default_draw_feedback(const std::string& text, Color color) const;
    void default_draw_level_complete(const Lines& summary_lines, bool is_last_level) const;
    void default_draw_game_complete(const Lines& summary_lines) const;
    void default_draw_license(int scroll_offset) const;
    void default_draw_records(const RecordsLayout& layout, int scroll_offset) const;
    // The records screen's measures with this renderer's fonts.
    [[nodiscard]] RecordsMetrics records_metrics() const;
    // Where the guide lines go with the fonts this renderer holds.
    [[nodiscard]] GuideMetrics guide_metrics() const;
    // The top edge of the feedback toast's box: the play screen keeps its
    // option buttons above it.
    [[nodiscard]] int feedback_box_top() const;

    // The window surface is replaced when the window is resized.
    void set_screen(SDL_Surface* window_surface)
    {
        screen = window_surface;
        filled_with.reset();
    }
    [[nodiscard]] SDL_Surface* get_screen() const { return screen; }
    // Whether the desktop window is in full screen: the menu's button offers the way back.
    void set_full_screen(bool full) { full_screen = full; }
    // Where the board shows on the window surface, and at what scale.
    void set_view(const BoardView& shown) { view = shown; }
    [[nodiscard]] const BoardView& board_view() const { return view; }
    // The look the colours are shown in (the standard one, or high contrast).
    void set_look(Look colours) { look = colours; }
    [[nodiscard]] Look colour_look() const { return look; }
    // What the screens draw on: the window surface, the board's place on it, the fonts and the look.
    [[nodiscard]] DrawTarget target() const { return {screen, view, &fonts, look}; }
    // The screen and font sizes the renderer lays out for.
    [[nodiscard]] const ScreenSettings& screen_sizes() const { return sizes; }

    [[nodiscard]] TTF_Font* large() const { return fonts.at(sizes.font_large); }
    [[nodiscard]] TTF_Font* medium() const { return fonts.at(sizes.font_medium); }
    [[nodiscard]] TTF_Font* small() const { return fonts.at(sizes.font_small); }
    // Every font the screens draw with, the play screen's own sizes included.
    [[nodiscard]] FontBook& font_book() const { return fonts; }

    // Text images shared by everything drawn with the renderer's and the game's fonts.
    [[nodiscard]] TextImageCache& text_images() const { return text_cache; }

    // The completion screens' veil. Over a frame of one colour (the background,
    // as the game draws it) the veiled colour is found once and filled, not blended anew.
    void draw_cached_veil(Uint8 alpha) const;
    // The caller's word that the frame holds nothing but `color` until the next
    // veil: the veil then needs no look at the frame first.
    void frame_holds_only(Color color) const { filled_with = color; }

private:
    SDL_Surface* screen;
    const LanguageManager& lang;
    ScreenSettings sizes;
    BoardView view;
    Look look = Look::standard;
    bool full_screen = false;
    mutable FontBook fonts;
    // Declared after the fonts its keys point at, so it goes first.
    mutable TextImageCache text_cache;
    // The veiled frame's one colour for a frame of veiled_width, veiled_under and veiled_alpha.
    mutable bool veiled_known = false;
    mutable int veiled_width = 0;
    mutable Uint32 veiled_format = 0;
    mutable Uint32 veiled_under = 0;
    mutable Uint8 veiled_alpha = 0;
    mutable std::optional<Uint32> veiled_pixel;
    mutable std::optional<Color> filled_with;
};

// How far apart the guide's lines stand: never less than a line's own height,
// so they never overprint each other.
[[nodiscard]] int guide_line_step(const GuideMetrics& metrics);

// The guide screen's lines that fall inside its band, as (line index, top y).
[[nodiscard]] std::vector<std::pair<std::size_t, int>> license_line_positions(int scroll_offset, int screen_height,
                                                                              const GuideMetrics& metrics);

// The feedback toast's box on a screen of that size, around a text image of
// text_w x text_h centred 52 px above the bottom edge.
[[nodiscard]] Rect feedback_box_rect(int screen_w, int screen_h, int text_w, int text_h);

// The furthest the guide scrolls, in lines: none when every line fits, else
// just far enough that its last line shows.
[[nodiscard]] int license_max_scroll(int screen_height, const GuideMetrics& metrics);

// A layer of white at `alpha` (of 255), blended over the whole frame.
void draw_veil(SDL_Surface* screen, int width, int height, Uint8 alpha);
