#pragma once

#include "base/constants.hpp"
#include "base/geometry.hpp"
#include "screens/draw_target.hpp"
#include "screens/sdl_handles.hpp"

#include <SDL.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TextImageCache;

// Stateless drawing for large, high-contrast screens: rounded panels, buttons,
// word wrapping measured in pixels and centred text blocks. Positions and sizes
// are board pixels; the target maps them to the window.

// Every pixel of `rect` except those of each corner outside a quarter circle of
// radius `radius` fitted into that corner.
void fill_rounded_rect(const DrawTarget& target, const Rect& rect, Color color, int radius);
// The band of `width` pixels along the inside of the edge of `rect`, following the
// same rounded corners; nothing is drawn outside `rect`.
void draw_rounded_outline(const DrawTarget& target, const Rect& rect, Color color, int width, int radius);

// A straight line `width` pixels thick, as square stamps along the way.
void draw_thick_line(const DrawTarget& target, Point from, Point to, int width, Color color);

// A tick (right) or a cross (wrong) filling `square`.
void draw_answer_mark(const DrawTarget& target, const Rect& square, bool right, Color color);

void draw_panel(const DrawTarget& target, const Rect& rect, Color fill_color, Color border_color, int radius = 20,
                int border_width = 2);

// The label is one line centred on the button; it is never wrapped, shrunk or clipped.
void draw_button(const DrawTarget& target, const Rect& rect, std::string_view label, TTF_Font* font, Color fill_color,
                 Color border_color, Color text_color, TextImageCache* cache = nullptr);

// The width in pixels of a line of text.
using TextMeasure = std::function<int(std::string_view)>;

// Greedy wrapping at white space; paragraphs break at line feeds. Never empty.
[[nodiscard]] std::vector<std::string> wrap_text(std::string_view text, const TextMeasure& measure, int max_width);
[[nodiscard]] std::vector<std::string> wrap_text(std::string_view text, TTF_Font* font, int max_width);
[[nodiscard]] int text_width(TTF_Font* font, std::string_view text);

enum class TextAlign { center, left };

// The top of the first of `line_count` lines `line_step` apart: the block is
// centred in `rect` when it fits, else it starts at the top and runs on below.
[[nodiscard]] int wrapped_block_top(const Rect& rect, int line_count, int line_step, int line_gap);

// Wrapped lines, centred vertically in `rect` when they fit, else from its top down.
void draw_wrapped_text(const DrawTarget& target, std::string_view text, TTF_Font* font, Color color, const Rect& rect,
                       int line_gap = 8, TextAlign align = TextAlign::center, TextImageCache* cache = nullptr);

// A line rendered anti-aliased onto a transparent image of the font's height
// (null for the empty text, which draws nothing).
[[nodiscard]] SurfacePtr render_text(TTF_Font* font, std::string_view text, Color color);
// Renders a line (or takes its image from `cache`) and places the named point of
// its image on `at`; gives the image's rectangle.
Rect draw_text(const DrawTarget& target, TTF_Font* font, std::string_view text, Color color, Anchor anchor, Point at,
               TextImageCache* cache = nullptr);

// Not used by this game's screens; kept for other layouts.
[[nodiscard]] std::vector<Rect> get_grid_rects(const Rect& area_rect, int count, int columns,
                                               std::optional<int> item_height = std::nullopt, int gap = 16);
void draw_focus_outline(const DrawTarget& target, const Rect& rect, Color color, int padding = 6, int border_width = 4,
                        int border_radius = 20, bool ellipse = false);
[[nodiscard]] int move_selection_by_rects(int current_index, const std::vector<Rect>& rects, SDL_Keycode key);
