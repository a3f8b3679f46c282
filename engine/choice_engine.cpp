#include "engine/choice_engine.hpp"

#include "base/paths.hpp"
#include "flow/board_layout.hpp"
#include "platform/session_logs.hpp"
#include "platform/shutdown_signals.hpp"
#include "platform/system.hpp"
#include "screens/icons.hpp"
#include "screens/platform_utils.hpp"
#include "screens/senior_helpers.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <variant>

namespace {

constexpr Uint32 MEDIA_SUBSYSTEMS = SDL_INIT_VIDEO | SDL_INIT_TIMER;
// How long a pass may spend on journals left behind, after its frame is shown:
// a quarter of a frame, so the window answers and a signal is heard meanwhile.
constexpr auto JOURNAL_STEP = std::chrono::milliseconds(4);

void start_media_layer()
{
    // A touch must arrive once, as a touch, not also as a synthetic mouse press:
    // on the menu a doubled tap would start the game and answer the first question.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (IS_WEB_PLATFORM) {
        // Keys typed into the host page's buttons and dialogs stay theirs.
        SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    }
    // SDL's default framebuffer path goes through an OpenGL texture, which on
    // a machine without a GPU is Mesa's software renderer: ten times the CPU and
    // six times the memory of a plain X11 surface for this software-drawn game.
    // SDL_FRAMEBUFFER_ACCELERATION in the environment still wins.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // SDL counts its subsystems, so this has no effect once the settings started them.
    if (SDL_Init(MEDIA_SUBSYSTEMS) != 0) {
        throw std::runtime_error(SDL_GetError());
    }
}

WindowPtr open_window(std::string_view caption, const ScreenSettings& sizes, bool resizable)
{
    const Uint32 flags = resizable ? static_cast<Uint32>(SDL_WINDOW_RESIZABLE) : 0U;
    const std::string title(caption);
    WindowPtr window(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, sizes.width,
                                      sizes.height, flags));
    if (!window) {
        throw std::runtime_error(SDL_GetError());
    }
    SDL_SetWindowTitle(window.get(), title.c_str());
    return window;
}

Uint32 map_color(const SDL_Surface* surface, Color color)
{
    return SDL_MapRGB(surface->format, color.r, color.g, color.b);
}

} // namespace

// The sizes the flow asks of the screen, from this game's renderer and settings.
class ChoiceGame::RendererMeasures final : public ScreenMeasures {
public:
    explicit RendererMeasures(const ChoiceGame& owner) : game(owner) {}

    [[nodiscard]] BoardLayout board_layout(int option_count, int prompt_lines) const override
    {
        return compute_board_layout(game.sizes.width, game.sizes.height, option_count, game.settings.OPTION_COLUMNS,
                                    prompt_lines, option_bottom_margin());
    }
    [[nodiscard]] int guide_max_scroll() const override
    {
        return game.ui_renderer ? license_max_scroll(game.sizes.height, game.ui_renderer->guide_metrics()) : 0;
    }
    [[nodiscard]] int guide_page_lines() const override
    {
        // A page keeps one line of the last in view, so the reader does not lose the thread.
        if (!game.ui_renderer) {
            return 1;
        }
        const auto shown = license_line_positions(0, game.sizes.height, game.ui_renderer->guide_metrics());
        return std::max(1, static_cast<int>(shown.size()) - 1);
    }
    [[nodiscard]] int guide_line_step() const override
    {
        return game.ui_renderer ? ::guide_line_step(game.ui_renderer->guide_metrics()) : 1;
    }
    [[nodiscard]] RecordsLayout records_layout(const RecordsSummary& summary) const override
    {
        return game.ui_renderer ? layout_records(summary, game.ui_renderer->records_metrics()) : RecordsLayout{};
    }

private:
    [[nodiscard]] int option_bottom_margin() const
    {
        // The canvas's own toast goes under the options, so the buttons and their
        // focus ring end above its box. The page shows its toast elsewhere.
        if (game.browser_build || !game.ui_renderer) {
            return BOARD_BOTTOM_MARGIN;
        }
        return bottom_margin_clear_of(game.sizes.height, game.ui_renderer->feedback_box_top());
    }

    const ChoiceGame& game;
};

namespace {

int feedback_frames_for(bool browser_build)
{
    return browser_build ? std::min(FEEDBACK_DURATION, FPS) : FEEDBACK_DURATION;
}

} // namespace

ChoiceGame::ChoiceGame(const GameClassSettings& variant_settings, EngineParts parts)
    : settings(variant_settings), sizes(parts.screen ? *parts.screen : load_settings()),
      browser_build(parts.browser_build), measures(std::make_unique<RendererMeasures>(*this)),
      flow(std::move(parts.level_provider),
           parts.session_logger ? std::move(*parts.session_logger)
                                : make_session_logger(std::string(variant_settings.SESSION_NAME)),
           *measures, feedback_frames_for(parts.browser_build))
{
    if (!IS_WEB_PLATFORM) {
        setup_display_environment();
    }
    start_media_layer();
    window = open_window(settings.CAPTION, sizes, !IS_WEB_PLATFORM);
    refresh_screen();
    ui_renderer = std::make_unique<UIRenderer>(screen, flow.texts(), sizes);
    menu_screen = std::make_unique<MenuScreen>(sizes.width, sizes.height, !IS_WEB_PLATFORM);
    play_screen = std::make_unique<PlayScreen>(PlayScreen::Setup{
        sizes, settings.OPTION_COLUMNS, browser_build,
        parts.icon_dir.empty() ? default_icon_dir() : std::move(parts.icon_dir), &ui_renderer->font_book()});
    level_complete_screen = std::make_unique<LevelCompleteScreen>();
    game_complete_screen = std::make_unique<GameCompleteScreen>();
    guide_screen = std::make_unique<GuideScreen>();
    records_screen = std::make_unique<RecordsScreen>();
    settings_screen = std::make_unique<SettingsScreen>(sizes.width, sizes.height);
    players_screen = std::make_unique<PlayersScreen>(sizes.width, sizes.height);
    name_screen = std::make_unique<NameScreen>(sizes.width, sizes.height);
    load_players_file();
    load_settings_file();
}

namespace {

constexpr std::string_view SETTINGS_FILE = "_settings.txt";
constexpr std::string_view REVIEW_FILE = "_review.txt";
constexpr std::string_view SEEN_FILE = "_seen.txt";
constexpr std::string_view PLAYERS_FILE = "_players.txt";

} // namespace

std::vector<std::filesystem::path> ChoiceGame::kept_files(std::string_view suffix, bool shared) const
{
    std::vector<std::filesystem::path> files;
    const SessionLogger& logger = flow.session_logger();
    for (const std::filesystem::path& dir : shared ? logger.home_dirs() : logger.log_dirs()) {
        std::string name(settings.SESSION_NAME);
        name += suffix;
        files.push_back(dir / name);
    }
    return files;
}

namespace {

// The copy written last: a log folder that could not take the settings sent
// them to the fallback, and one that can again takes them back.
std::filesystem::path newest_of(const std::vector<std::filesystem::path>& files)
{
    std::filesystem::path newest = files.front();
    std::error_code missing;
    auto newest_time = std::filesystem::last_write_time(newest, missing);
    for (const std::filesystem::path& file : files) {
        std::error_code error;
        const auto time = std::filesystem::last_write_time(file, error);
        if (!error && (missing || time > newest_time)) {
            newest = file;
            newest_time = time;
            missing.clear();
        }
    }
    return newest;
}

} // namespace

std::string ChoiceGame::read_kept(std::string_view suffix, bool shared) const
{
    return read_replaced_file(newest_of(kept_files(suffix, shared)));
}

bool ChoiceGame::keep_text(std::string_view suffix, const std::string& text, bool shared) const
{
    for (const std::filesystem::path& file : kept_files(suffix, shared)) {
        std::error_code ignored;
        std::filesystem::create_directories(file.parent_path(), ignored);
        if (replace_file(file, text)) {
            return true;
        }
    }
    std::fprintf(stderr, "jogakmal: %s could not be kept\n", path_to_utf8(kept_files(suffix, shared).front()).c_str());
    return false;
}

void ChoiceGame::load_settings_file()
{
    // A missing, unreadable or damaged file gives the defaults for what it lost;
    // a person who asked their system for more contrast starts in it until
    // they choose otherwise here.
    GameSettings defaults;
    defaults.high_contrast = system_asks_for_more_contrast();
    kept_settings = parse_settings(read_kept(SETTINGS_FILE), defaults);
    flow.apply(action::UseSettings{kept_settings});
    kept_review = parse_review_book(read_kept(REVIEW_FILE));
    flow.apply(action::UseReviewBook{kept_review});
    kept_history = parse_sentence_history(read_kept(SEEN_FILE));
    flow.apply(action::UseSentenceHistory{kept_history});
    files_player = view().players.current;
}

void ChoiceGame::load_players_file()
{
    kept_players = parse_players(read_kept(PLAYERS_FILE, true));
    flow.apply(action::UsePlayers{kept_players, !browser_build});
    // The one who played last may have been removed meanwhile, or their folder
    // taken: the flow says who plays now.
    kept_players.current = view().players.current;
}

void ChoiceGame::keep_players()
{
    if (!view().players_offered || view().players == kept_players) {
        return;
    }
    // Another copy of the game, or another tab, may have added players since:
    // what this one changed goes over the list as it is now, and a new
    // player's id is one no one else holds.
    const auto folder_in_use = [this](int id) {
        for (const std::filesystem::path& dir : flow.session_logger().home_dirs()) {
            std::error_code error;
            const std::filesystem::path folder = dir / path_from_utf8(player_folder(id));
            if (std::filesystem::exists(folder, error) && !std::filesystem::is_empty(folder, error)) {
                return true;
            }
        }
        return false;
    };
    const PlayerBook merged =
        merged_player_book(kept_players, view().players, parse_players(read_kept(PLAYERS_FILE, true)), folder_in_use);
    kept_players = merged;
    keep_text(PLAYERS_FILE, players_text(merged), true);
    if (merged != view().players) {
        flow.apply(action::UsePlayers{merged});
        follow_chosen_player();
    }
}

void ChoiceGame::follow_chosen_player()
{
    if (view().players.current == files_player) {
        return;
    }
    // What is kept is the player's before: nothing of it goes into the new folder.
    load_settings_file();
}

void ChoiceGame::follow_text_input()
{
    const bool naming = view().state == GameState::NAME_ENTRY;
    if (naming == typing_name || !window) {
        return;
    }
    typing_name = naming;
    if (naming) {
        // The input method's window opens under the name, not over it.
        const Rect box = board_view.to_window(name_screen->name_box());
        SDL_Rect where{box.x, box.y, box.w, box.h};
        SDL_SetTextInputRect(&where);
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

void ChoiceGame::keep_settings()
{
    if (view().settings == kept_settings) {
        return;
    }
    // Kept for this run even when no folder can take them.
    kept_settings = view().settings;
    keep_text(SETTINGS_FILE, settings_text(view().settings));
}

void ChoiceGame::keep_sentence_history()
{
    if (view().sentence_history == kept_history) {
        return;
    }
    kept_history = view().sentence_history;
    keep_text(SEEN_FILE, sentence_history_text(view().sentence_history));
}

void ChoiceGame::keep_review_book()
{
    if (view().review == kept_review) {
        return;
    }
    // Another copy of the game on this player may have kept its own since:
    // what this one changed goes over what the file holds now.
    const ReviewBook merged = merged_review_book(kept_review, view().review, parse_review_book(read_kept(REVIEW_FILE)));
    kept_review = merged;
    keep_text(REVIEW_FILE, review_book_text(merged));
    if (merged != view().review) {
        flow.apply(action::UseReviewBook{merged});
    }
}

ChoiceGame::~ChoiceGame() = default;

void ChoiceGame::refresh_screen()
{
    screen = SDL_GetWindowSurface(window.get());
    if (!screen) {
        throw std::runtime_error(SDL_GetError());
    }
    // The board fills the window as far as it fits whole: a maximised or full-screen
    // window shows it large, a small one shows all of it.
    board_view = BoardView::fitted(sizes.width, sizes.height, screen->w, screen->h);
    if (ui_renderer) {
        ui_renderer->set_screen(screen);
        ui_renderer->set_view(board_view);
        ui_renderer->set_full_screen(is_full_screen());
    }
}

Screen& ChoiceGame::screen_on_show() const
{
    switch (view().state) {
    case GameState::MENU:
        return *menu_screen;
    case GameState::PLAYING:
    case GameState::FEEDBACK:
        return *play_screen;
    case GameState::LEVEL_COMPLETE:
        return *level_complete_screen;
    case GameState::GAME_COMPLETE:
        return *game_complete_screen;
    case GameState::LICENSE:
        return *guide_screen;
    case GameState::RECORDS:
        return *records_screen;
    case GameState::SETTINGS:
        return *settings_screen;
    case GameState::PLAYERS:
        return *players_screen;
    case GameState::NAME_ENTRY:
        return *name_screen;
    }
    return *menu_screen;
}

// ---------------------------------------------------------------------------
// Frame loop

void ChoiceGame::run()
{
    run_frame_loop();
    shut_down_media_layer();
}

void ChoiceGame::run_frame_loop()
{
    // A signal wakes a loop that sleeps in the event wait.
    const ShutdownWaker waker([] {
        SDL_Event wake{};
        wake.type = SDL_USEREVENT;
        SDL_PushEvent(&wake);
    });
    bool running = true;
    bool journals_waiting = true;
    while (running) {
        running = handle_events();
        update();
        // The pass that saw the close request still draws, as every pass once did.
        if (!running || frame_needs_drawing()) {
            draw();
        }
        if (running && journals_waiting) {
            journals_waiting =
                session_logger().recover_unfinished_sessions_until(std::chrono::steady_clock::now() + JOURNAL_STEP);
            if (!journals_waiting) {
                apply(action::LogChanged{});
            }
        }
        if (running && !journals_waiting && waiting_for_input()) {
            // Nothing moves until the player does: sleep until the next event
            // (input, the window, a signal) instead of passing 60 times a second.
            SDL_WaitEvent(nullptr);
        }
        clock.tick(FPS);
    }
}

bool ChoiceGame::waiting_for_input() const
{
    // Every timer counts passes, so while one runs the loop keeps its pace.
    return view().feedback_timer == 0 && !frame_needs_drawing() && !shutdown_requested();
}

void ChoiceGame::shut_down_media_layer()
{
    // Everything the game holds of SDL goes first, so nothing is released twice.
    if (play_screen) {
        play_screen->release_fonts();
    }
    ui_renderer.reset();
    window.reset();
    screen = nullptr;
    while (TTF_WasInit() > 0) {
        TTF_Quit();
    }
    SDL_Quit();
}

namespace {

// A touch also arrives as a synthetic mouse press; it is taken once, as a touch.
bool left_mouse(const SDL_MouseButtonEvent& button)
{
    return button.button == SDL_BUTTON_LEFT && button.which != SDL_TOUCH_MOUSEID;
}

// What a screen can read of an event: a key, or the pointer pressed, moved with
// the button held, or released, or the wheel turned; nothing for the rest.
std::optional<Input> input_of(const SDL_Event& event, SDL_Surface* screen, const BoardView& board_view)
{
    const auto at = [&event, screen, &board_view](auto make) -> std::optional<Input> {
        if (const auto pos = get_touch_pos(event, screen)) {
            return make(board_view.to_board(*pos));
        }
        return std::nullopt;
    };
    switch (event.type) {
    case SDL_KEYDOWN:
        // A held key acts once.
        return event.key.repeat == 0 ? std::optional(Input::key_press(event.key.keysym.sym)) : std::nullopt;
    case SDL_MOUSEBUTTONDOWN:
        return left_mouse(event.button) ? at(Input::pointer_press) : std::nullopt;
    case SDL_FINGERDOWN:
        return at(Input::pointer_press);
    case SDL_MOUSEMOTION:
        return (event.motion.state & SDL_BUTTON_LMASK) != 0 && event.motion.which != SDL_TOUCH_MOUSEID
                   ? at(Input::pointer_move)
                   : std::nullopt;
    case SDL_FINGERMOTION:
        return at(Input::pointer_move);
    case SDL_MOUSEBUTTONUP:
        return left_mouse(event.button) ? std::optional(Input::pointer_release()) : std::nullopt;
    case SDL_FINGERUP:
        return Input::pointer_release();
    case SDL_MOUSEWHEEL:
        return Input::wheel(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y);
    case SDL_TEXTINPUT:
        return Input::typed(event.text.text);
    case SDL_TEXTEDITING:
        return Input::composing(event.edit.text);
    default:
        return std::nullopt;
    }
}

} // namespace

bool ChoiceGame::handle_events()
{
    const auto close_requested = [this] {
        apply(action::Close{});
        // The rest of this batch is dropped unhandled.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        return false;
    };
    // A signal (terminal closed, logout, kill) ends the run as a window close does.
    if (shutdown_requested()) {
        return close_requested();
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT) {
            return close_requested();
        }
        if (event.type == SDL_WINDOWEVENT) {
            // Exposed, resized, shown again: the window wants its frame again.
            window_needs_frame = true;
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // Presses later in this batch land where the board shows now.
                refresh_screen();
            }
        } else if (const std::optional<Input> input = input_of(event, screen, board_view)) {
            handle_input(*input);
        }
    }
    return true;
}

void ChoiceGame::handle_input(const Input& input)
{
    if (!IS_WEB_PLATFORM && input.kind == Input::Kind::key && input.key == SDLK_F11) {
        apply(action::ToggleFullScreen{});
        return;
    }
    if (const std::optional<Action> meant = screen_on_show().action_for(input, view())) {
        apply(*meant);
    }
}

void ChoiceGame::apply(const Action& action)
{
    if (std::holds_alternative<action::ToggleFullScreen>(action)) {
        toggle_full_screen();
        return;
    }
    flow.apply(action);
    // The players first: a new player's id is settled before anything goes into their folder.
    keep_players();
    follow_chosen_player();
    keep_settings();
    keep_review_book();
    keep_sentence_history();
    follow_text_input();
}

void ChoiceGame::toggle_full_screen()
{
    if (!window || IS_WEB_PLATFORM) {
        return;
    }
    // The desktop's own mode: no change of the display's resolution, which an old
    // monitor or a TV may take seconds to follow.
    const bool full = (SDL_GetWindowFlags(window.get()) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(window.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    window_needs_frame = true;
}

bool ChoiceGame::is_full_screen() const
{
    return window && (SDL_GetWindowFlags(window.get()) & SDL_WINDOW_FULLSCREEN) != 0;
}

void ChoiceGame::handle_key(SDL_Keycode key)
{
    handle_input(Input::key_press(key));
}

void ChoiceGame::_pointer_pressed(Point pointer_pos)
{
    handle_input(Input::pointer_press(pointer_pos));
}

void ChoiceGame::_handle_choice(int option_index)
{
    apply(action::Answer{option_index});
}

void ChoiceGame::start_level(int level_index)
{
    apply(action::PlayLevel{level_index});
}

void ChoiceGame::stop_to_menu()
{
    if (view().state == GameState::PLAYING || view().state == GameState::FEEDBACK) {
        apply(action::Back{});
    }
}

void ChoiceGame::open_records()
{
    apply(action::OpenRecords{});
}

void ChoiceGame::open_guide()
{
    apply(action::OpenGuide{});
}

void ChoiceGame::close_session()
{
    apply(action::Close{});
}

void ChoiceGame::update()
{
    if (overlay) {
        overlay->before_update(*this);
    }
    own_update();
}

void ChoiceGame::own_update()
{
    apply(action::Tick{});
}

FrameKey ChoiceGame::frame_key() const
{
    const FlowState& shown = view();
    FrameKey key;
    key.state = shown.state;
    key.study_phase = shown.study_phase;
    key.level_study = shown.level_study_active();
    key.study_index = shown.study_index;
    key.feedback_shown = shown.feedback_timer > 0;
    key.feedback_text = shown.feedback_text;
    key.feedback_color = shown.feedback_color;
    key.keyboard_focus_index = shown.keyboard_focus_index;
    key.license_scroll_offset = shown.license_scroll_offset;
    key.records_scroll_offset = shown.records_scroll_offset;
    key.settings = shown.settings;
    key.settings_focus = shown.settings_focus;
    key.summary_lines = shown.summary_lines;
    key.total_score = shown.total_score();
    key.total_trials = shown.total_trials();
    key.level = flow.level_info();
    key.trial = flow.current_trial();
    key.week_line = shown.week_line;
    key.players = shown.players;
    key.players_focus = shown.players_focus;
    key.removal_asked = shown.removal_asked;
    key.name_draft = shown.name_draft;
    key.name_composing = shown.name_composing;
    key.name_problem = shown.name_problem;
    return key;
}

bool ChoiceGame::frame_needs_drawing() const
{
    return window_needs_frame || !drawn_frame || *drawn_frame != frame_key();
}

void ChoiceGame::draw()
{
    drawn_frame = frame_key();
    window_needs_frame = false;
    if (overlay) {
        overlay->before_draw(*this);
    }
    own_draw();
    if (overlay) {
        overlay->after_draw(*this);
    }
}

void ChoiceGame::own_draw()
{
    if (!window) {
        return;
    }
    refresh_screen();
    play_screen->clear_content_blocks();
    // The layout keeps the size fixed at start-up; the board is drawn scaled to
    // the window, and the background fills the margin around it.
    ui_renderer->set_look(view().settings.high_contrast ? Look::high_contrast : Look::standard);
    SDL_FillRect(screen, nullptr, map_color(screen, shown_color(COLORS.BACKGROUND, ui_renderer->colour_look())));
    screen_on_show().draw(flow, Canvas{screen, *ui_renderer});
    SDL_UpdateWindowSurface(window.get());
}

std::vector<ContentBlock> ChoiceGame::_build_web_content_blocks() const
{
    return play_screen->content_blocks();
}

void ChoiceGame::_reset_web_content_blocks()
{
    play_screen->clear_content_blocks();
}

int ChoiceGame::_fitted_size(const Rect& rect, const std::string& text)
{
    return play_screen->_fitted_size(rect, text);
}
