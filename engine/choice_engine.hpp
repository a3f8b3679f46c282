#pragma once

#include "app/constants.hpp"
#include "app/frame_clock.hpp"
#include "base/board_view.hpp"
#include "base/build_flags.hpp"
#include "base/geometry.hpp"
#include "content/level_provider.hpp"
#include "flow/game_flow.hpp"
#include "log/session_records.hpp"
#include "log/shared_session_logger.hpp"
#include "screens/content_blocks.hpp"
#include "screens/game_complete_screen.hpp"
#include "screens/guide_screen.hpp"
#include "screens/level_complete_screen.hpp"
#include "screens/menu_screen.hpp"
#include "screens/play_screen.hpp"
#include "screens/players_screen.hpp"
#include "screens/records_screen.hpp"
#include "screens/sdl_handles.hpp"
#include "screens/settings_screen.hpp"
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
    GameSettings settings;
    int settings_focus = 0;
    std::vector<std::string> summary_lines;
    int total_score = 0;
    int total_trials = 0;
    LevelInfo level;
    const void* trial = nullptr;
    std::string week_line;
    PlayerBook players;
    int players_focus = 0;
    bool removal_asked = false;
    std::string name_draft;
    std::string name_composing;
    std::string name_problem;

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

// The generic question-and-options game: the window and its frame loop around
// the game flow. SDL's events become inputs, each screen turns an input into
// an action for the flow, and the screen the flow's state chooses draws it.
// It knows the questions only through the level provider.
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

    // The one way anything changes the game (or, for full screen, the window).
    void apply(const Action& action);
    [[nodiscard]] bool is_full_screen() const;
    [[nodiscard]] const FlowState& view() const { return flow.view(); }
    [[nodiscard]] const GameFlow& game_flow() const { return flow; }
    [[nodiscard]] const LevelProvider& levels() const { return flow.levels(); }
    [[nodiscard]] SessionLogger& session_logger() { return flow.session_logger(); }
    [[nodiscard]] const LanguageManager& texts() const { return flow.texts(); }

    // What a key, a press of the pointer (in board pixels) and an answer do:
    // each becomes the action the screen on show gives it.
    void handle_key(SDL_Keycode key);
    void _pointer_pressed(Point pointer_pos);
    void _handle_choice(int option_index);
    void start_level(int level_index);
    // Esc during a question or its feedback: the session ends as "stopped"
    // and the menu shows. Elsewhere nothing happens.
    void stop_to_menu();
    // Reads the log and shows what it holds (desktop: R or the menu's button).
    void open_records();
    // The guide from its first line (I on the menu, the menu's button, the page's guide button).
    void open_guide();
    // The program is closing: an open session ends as "stopped".
    void close_session();
    [[nodiscard]] bool level_study_active() const { return view().level_study_active(); }

    // The browser build's text blocks of the last frame.
    [[nodiscard]] std::vector<ContentBlock> _build_web_content_blocks() const;
    void _reset_web_content_blocks();
    [[nodiscard]] int _fitted_size(const Rect& rect, const std::string& text);

    [[nodiscard]] const GameClassSettings& class_settings() const { return settings; }
    [[nodiscard]] SDL_Window* sdl_window() const { return window.get(); }
    [[nodiscard]] SDL_Surface* surface() const { return screen; }
    [[nodiscard]] UIRenderer* renderer() const { return ui_renderer.get(); }
    [[nodiscard]] bool is_browser_build() const { return browser_build; }
    [[nodiscard]] const ScreenSettings& screen_sizes() const { return sizes; }
    [[nodiscard]] int feedback_frames() const { return flow.feedback_frames(); }

    // Installed once, in the browser build, before the first frame.
    void install_overlay(std::unique_ptr<FrameOverlay> frame_overlay) { overlay = std::move(frame_overlay); }
    [[nodiscard]] FrameOverlay* installed_frame_overlay() const { return overlay.get(); }

private:
    class RendererMeasures;

    // The window surface is replaced when the user resizes the window.
    void refresh_screen();
    void toggle_full_screen();
    // Beside the log, then beside its per-user fallback: where a file of the
    // player's own, <game key>_<suffix>, may be kept.
    // The players' list lies beside the first log, whoever plays.
    [[nodiscard]] std::vector<std::filesystem::path> kept_files(std::string_view suffix, bool shared = false) const;
    // The text of the copy written last; empty when there is none.
    [[nodiscard]] std::string read_kept(std::string_view suffix, bool shared = false) const;
    // Replaces the first copy that can take it; false when none can.
    bool keep_text(std::string_view suffix, const std::string& text, bool shared = false) const;
    void load_settings_file();
    // The desktop's players, and the one who played last with their own files.
    void load_players_file();
    void keep_settings();
    void keep_review_book();
    void keep_sentence_history();
    void keep_players();
    // Another player plays now: their settings and missed words come from their folder.
    void follow_chosen_player();
    // Text input (and an input method's window) while a name is being typed.
    void follow_text_input();
    void handle_input(const Input& input);
    void run_frame_loop();
    // Nothing on show changes until an event comes: no timer runs, the frame is drawn.
    [[nodiscard]] bool waiting_for_input() const;
    [[nodiscard]] Screen& screen_on_show() const;
    void own_update();
    void own_draw();

    GameClassSettings settings;
    ScreenSettings sizes;
    bool browser_build;
    WindowPtr window;
    SDL_Surface* screen = nullptr; // owned by the window
    BoardView board_view;          // where the board shows on `screen`
    FrameClock clock;
    std::unique_ptr<RendererMeasures> measures;
    GameFlow flow;
    std::unique_ptr<UIRenderer> ui_renderer;
    std::unique_ptr<FrameOverlay> overlay;

    std::unique_ptr<MenuScreen> menu_screen;
    std::unique_ptr<PlayScreen> play_screen;
    std::unique_ptr<LevelCompleteScreen> level_complete_screen;
    std::unique_ptr<GameCompleteScreen> game_complete_screen;
    std::unique_ptr<GuideScreen> guide_screen;
    std::unique_ptr<RecordsScreen> records_screen;
    std::unique_ptr<SettingsScreen> settings_screen;
    std::unique_ptr<PlayersScreen> players_screen;
    std::unique_ptr<NameScreen> name_screen;
    // What the settings file holds, so it is written only when a setting changed.
    GameSettings kept_settings;
    // The same for the missed words and comebacks.
    ReviewBook kept_review;
    // The same for the large bank's sentences met.
    SentenceHistory kept_history;
    // The same for the players, and whose files the kept settings and missed words are.
    PlayerBook kept_players;
    int files_player = UNNAMED_PLAYER;
    bool typing_name = false;

    std::optional<FrameKey> drawn_frame;
    bool window_needs_frame = true;
};
