#pragma once

#include "screens/content_blocks.hpp"
#include "screens/font_book.hpp"
#include "screens/screen.hpp"
#include "screens/sdl_handles.hpp"

#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

// A question, its study material and the level's study screens: the top bar,
// the board with the prompt or pictures, the options and the focus ring, and
// the canvas's own toast over them while the feedback shows. In the browser
// build the texts become content _web_content_blocks the page draws over the canvas.
class PlayScreen final : public Screen {
public:
    struct Setup {
        ScreenSettings sizes;
        int option_columns = 2;
        bool browser_build = false;
        std::filesystem::path icon_dir;
        // The renderer's fonts, so text at the board's sizes is shown at the window's.
        FontBook* fonts = nullptr;
    };
    explicit PlayScreen(Setup setup);

    void draw(const GameFlow& flow, const Canvas& canvas) override;
    [[nodiscard]] std::optional<Action> action_for(const Input& input, const FlowState& view) const override;

    // The last frame's text _web_content_blocks for the page (the browser build only).
    [[nodiscard]] const std::vector<ContentBlock>& content_blocks() const { return _web_content_blocks; }
    void clear_content_blocks() { _web_content_blocks.clear(); }
    // The question text's size for `rect`, searched with the board's fonts.
    [[nodiscard]] int _fitted_size(const Rect& rect, const std::string& text);
    // Fonts the board opens at sizes of its own; released before SDL_ttf is.
    void release_fonts() { own_fonts.clear(); }

private:
    struct Frame; // one draw's surface, renderer and flow

    void _draw_gameplay(const Frame& frame, const Trial& trial);
    void draw_options(const Frame& frame, const Trial& trial);
    void _draw_study_screen(const Frame& frame);
    void _draw_study_panel(const Frame& frame, const Trial& trial);
    void _draw_image_row(const Frame& frame, const Rect& board, const std::vector<std::string>& images);
    void _draw_fitted_text(const Frame& frame, const Rect& rect, const std::string& text);
    void _draw_center_text(const Frame& frame, const Rect& rect, const std::string& text, TTF_Font* font, int font_size,
                           int weight = 800);
    void _add_web_content_block(const Rect& rect, std::string_view text, const BlockStyle& style);
    [[nodiscard]] TTF_Font* _sized_font(int size);

    Setup setup;
    FontBook own_fonts; // when the setup brings none
    // Fitted question-text sizes by (text, rectangle width, height).
    std::map<std::tuple<std::string, int, int>, int> fitted_sizes;
    std::vector<ContentBlock> _web_content_blocks;
};
