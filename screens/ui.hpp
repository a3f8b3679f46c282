#pragma once

#include "app/constants.hpp"
#include "app/sdl_handles.hpp"
#include "screens/language.hpp"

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
class UIRenderer {
public:
    using Lines = std::vector<std::string>;

    UIRenderer(SDL_Surface* screen, const LanguageManager& language_manager);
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

    void default_draw_menu() const;
    void default_draw_top_bar(const Lines& left_lines, const std::optional<std::string>& center_line,
                              const std::optional<Lines>& right_lines) const;
    void default_draw_feedback(const std::string& text, Color color) const;
    void default_draw_level_complete(const Lines& summary_lines, bool is_last_level) const;
    void default_draw_game_complete(const Lines& summary_lines) const;
    void default_draw_license(int scroll_offset) const;

    // The window surface is replaced when the window is resized.
    void set_screen(SDL_Surface* window_surface) { screen = window_surface; }
    [[nodiscard]] SDL_Surface* get_screen() const { return screen; }

    [[nodiscard]] TTF_Font* large() const { return font_large.get(); }
    [[nodiscard]] TTF_Font* medium() const { return font_medium.get(); }
    [[nodiscard]] TTF_Font* small() const { return font_small.get(); }

private:
    SDL_Surface* screen;
    const LanguageManager& lang;
    FontPtr font_large;
    FontPtr font_medium;
    FontPtr font_small;
};

// The guide screen's lines that fall inside its band, as (line index, top y).
[[nodiscard]] std::vector<std::pair<std::size_t, int>> license_line_positions(int scroll_offset, int screen_height);

// A layer of white at `alpha` (of 255), blended over the whole frame.
void draw_veil(SDL_Surface* screen, int width, int height, Uint8 alpha);
