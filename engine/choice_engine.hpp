#pragma once

#include "app/constants.hpp"
#include "app/frame_clock.hpp"
#include "app/sdl_handles.hpp"
#include "base/build_flags.hpp"
#include "base/geometry.hpp"
#include "content/level_provider.hpp"
#include "engine/content_blocks.hpp"
#include "log/session_records.hpp"
#include "log/shared_session_logger.hpp"
#include "screens/language.hpp"
#include "screens/ui.hpp"

#include <SDL.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

// The class-level settings that a game variant replaces. Construction already
// needs the caption and the session name, so a variant passes its own values in.
struct GameClassSettings {
    std::string_view CAPTION;
    std::string_view SESSION_NAME;
    int OPTION_COLUMNS = 2;
};

template <class Variant> [[nodiscard]] constexpr GameClassSettings class_settings_of()
{
    return {Variant::CAPTION, Variant::SESSION_NAME, Variant::OPTION_COLUMNS};
}

// What the engine is built with: the questions (a variant gives its own level
// provider; the engine knows them only through the interface). Everything else
// left empty gets the game's own: a SessionLogger for the variant's session
// name, and the behaviour of the build this is (tests ask for the browser's on
// the desktop).
struct EngineParts {
    std::unique_ptr<LevelProvider> level_provider;
    std::optional<SessionLogger> session_logger;
    bool browser_build = IS_WEB_PLATFORM;
    // Where question pictures are looked up; assets/icons/ when empty.
    std::filesystem::path icon_dir;
    // The screen and font sizes; this machine's (load_settings) when empty.
    std::optional<ScreenSettings> screen;
};

class ChoiceGame;

// Everything the frame shows. A pass that finds it unchanged (and no window
// event asking for a new frame) neither draws nor presents: a game left open
// on the menu then costs next to nothing.
struct FrameKey {
    GameState state = GameState::MENU;
    bool study_phase = false;
    bool level_study = false;
    int study_index = 0;
    bool feedback_shown = false;
    std::string feedback_text;
    Color feedback_color;
    int keyboard_focus_index = 0;
    int license_scroll_offset = 0;
    int records_scroll_offset = 0;
    std::vector<std::string> summary_lines;
    int total_score = 0;
    int total_trials = 0;
    LevelInfo level;
    const void* trial = nullptr;

    friend bool operator==(const FrameKey&, const FrameKey&) = default;
};

// Runs around the game's own update and draw; the browser build's overlay is
// one (it takes the host page's actions and sends the page the frame's state).
class FrameOverlay {
public:
    FrameOverlay() = default;
    virtual ~FrameOverlay() = default;
    FrameOverlay(const FrameOverlay&) = delete;
    FrameOverlay& operator=(const FrameOverlay&) = delete;
    FrameOverlay(FrameOverlay&&) = delete;
    FrameOverlay& operator=(FrameOverlay&&) = delete;

    virtual void before_update(ChoiceGame& game) = 0;
    virtual void before_draw(ChoiceGame& game) = 0;
    virtual void after_draw(ChoiceGame& game) = 0;
};

// The generic question-and-options game: window, frame loop, state machine,
// play-screen layout and drawing. It knows the questions only through the
// level provider.
class ChoiceGame {
public:
    static constexpr std::string_view CAPTION = "인지 훈련";
    static constexpr std::string_view SESSION_NAME = "choice_game";
    static constexpr int OPTION_COLUMNS = 2;

    explicit ChoiceGame(const GameClassSettings& variant_settings, EngineParts parts = {});
    virtual ~ChoiceGame();
    ChoiceGame(const ChoiceGame&) = delete;
    ChoiceGame& operator=(const ChoiceGame&) = delete;
    ChoiceGame(ChoiceGame&&) = delete;
    ChoiceGame& operator=(ChoiceGame&&) = delete;

    // The desktop frame loop; returns once the window has been closed. Journals
    // left behind that the logger has listed are settled between its frames.
    void run();
    // Handles every pending event in arrival order; false once the window has been asked to close.
    bool handle_events();
    // Counts the feedback down and moves on when it runs out.
    void update();
    // Draws and presents the whole frame.
    void draw();
    // True when what the frame shows changed since the last draw(), or the
    // window was exposed, resized or shown again. The loops draw only then.
    [[nodiscard]] bool frame_needs_drawing() const;
    [[nodiscard]] FrameKey frame_key() const;
    // Releases the window and shuts SDL down; the game draws nothing afterwards.
    void shut_down_media_layer();

    // Game flow.
    void start_level(int level_index);
    // Reads the log and shows what it holds (desktop: R or the menu's button).
    void open_records();
    // Scrolls by `steps` of RECORDS_SCROLL_STEP pixels, within the content.
    void scroll_records(int steps);
    // The guide from its first line (I on the menu, the menu's button, the page's guide button).
    void open_guide();
    // Scrolls by whole lines, never past the point where the last line shows.
    void scroll_guide(int lines);
    void _finish_session(std::string_view status);
    // What Esc does during a question or its feedback: the session ends as
    // "stopped" and the menu shows. Elsewhere nothing happens.
    void stop_to_menu();
    void _ensure_session_started();
    void _prepare_trial();
    void _set_feedback(std::string_view message_key, Color color);
    void _handle_choice(int option_index);
    void _advance_after_feedback();
    void _start_new_game();
    void _go_next_level();
    void _pointer_pressed(Point pointer_pos);
    void _advance_study();
    [[nodiscard]] bool level_study_active() const;

    // Play screen.
    void _layout(int option_count);
    void _draw_gameplay();
    void _draw_study_screen();
    void _draw_study_panel(const Trial& trial);
    void _draw_image_row(const Rect& board, const std::vector<std::string>& images);
    void _draw_fitted_text(const Rect& rect, const std::string& text);
    void _draw_center_text(const Rect& rect, const std::string& text, TTF_Font* font, int font_size, int weight = 800);
    [[nodiscard]] TTF_Font* _sized_font(int size);
    void _reset_web_content_blocks();
    void _add_web_content_block(const Rect& rect, std::string_view text, const BlockStyle& style);
    [[nodiscard]] std::vector<ContentBlock> _build_web_content_blocks() const;
    // The question text's size for `rect`, searched with the canvas fonts.
    [[nodiscard]] int _fitted_size(const Rect& rect, const std::string& text);

    [[nodiscard]] const GameClassSettings& class_settings() const { return settings; }
    [[nodiscard]] SDL_Window* sdl_window() const { return window.get(); }
    [[nodiscard]] bool is_browser_build() const { return browser_build; }
    [[nodiscard]] const ScreenSettings& screen_sizes() const { return sizes; }
    [[nodiscard]] int feedback_frames() const;

private:
    // The window surface is replaced when the user resizes the window.
    void refresh_screen();
    void handle_key(SDL_Keycode key);
    void handle_wheel(int y);
    // On the guide and the records a drag scrolls and a tap that barely moves goes back.
    void pointer_moved(Point pointer_pos);
    void pointer_released();
    [[nodiscard]] int guide_page_lines() const;
    [[nodiscard]] int option_bottom_margin() const;
    void own_update();
    void own_draw();

    struct PointerDrag {
        Point start;
        int start_offset = 0;
        bool scrolling = false;
    };
    std::optional<PointerDrag> drag;

    std::optional<FrameKey> drawn_frame;
    bool window_needs_frame = true;

    // Fitted question-text sizes by (text, rectangle width, height).
    std::map<std::tuple<std::string, int, int>, int> fitted_sizes;

    GameClassSettings settings;
    ScreenSettings sizes;
    bool browser_build;
    std::filesystem::path icon_dir;
    WindowPtr window;

public:
    SDL_Surface* screen = nullptr; // owned by the window
    FrameClock clock;
    LanguageManager language_manager;
    std::unique_ptr<LevelProvider> level_manager;
    std::unique_ptr<UIRenderer> ui_renderer;

    GameState state = GameState::MENU;
    int feedback_timer = 0;
    std::string feedback_text;
    Color feedback_color = COLORS.SUCCESS;
    std::vector<Rect> option_rects;
    int keyboard_focus_index = 0;
    std::map<int, FontPtr> _font_cache;
    std::vector<std::string> summary_lines;
    int license_scroll_offset = 0;
    // The records screen, read from the log each time it opens.
    std::optional<RecordsLayout> records_layout;
    int records_scroll_offset = 0;
    int total_score = 0;
    int total_trials = 0;
    bool study_phase = false;
    std::vector<StudyScreen> study_screens;
    int study_index = 0;
    SessionLogger session_logger;
    bool session_active = false;
    std::vector<ContentBlock> _web_content_blocks;

    // Installed once, in the browser build, before the first frame.
    std::unique_ptr<FrameOverlay> overlay;

    // Set by _layout when the first question is laid out.
    std::optional<Rect> board_rect;
    std::optional<Rect> prompt_rect;
};
