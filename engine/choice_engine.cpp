#include "engine/choice_engine.hpp"

#include "app/platform_utils.hpp"
#include "engine/board_layout.hpp"
#include "engine/icons.hpp"
#include "platform/session_logs.hpp"
#include "platform/shutdown_signals.hpp"
#include "screens/keyboard_nav.hpp"
#include "screens/senior_helpers.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <utility>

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

std::string numbered(const std::string& label, int number)
{
    return label + " " + std::to_string(number);
}

int line_count(const std::string& text)
{
    return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

void blit_at(SDL_Surface* screen, SDL_Surface* image, const Rect& where)
{
    if (screen && image) {
        SDL_Rect target{where.x, where.y, where.w, where.h};
        SDL_BlitSurface(image, nullptr, screen, &target);
    }
}

} // namespace

ChoiceGame::ChoiceGame(const GameClassSettings& variant_settings, EngineParts parts)
    : settings(variant_settings), sizes(parts.screen ? *parts.screen : load_settings()),
      browser_build(parts.browser_build),
      icon_dir(parts.icon_dir.empty() ? default_icon_dir() : std::move(parts.icon_dir)),
      session_logger(parts.session_logger ? std::move(*parts.session_logger)
                                          : make_session_logger(std::string(variant_settings.SESSION_NAME)))
{
    if (!IS_WEB_PLATFORM) {
        setup_display_environment();
    }
    start_media_layer();
    window = open_window(settings.CAPTION, sizes, !IS_WEB_PLATFORM);
    refresh_screen();
    level_manager = std::move(parts.level_provider);
    if (!level_manager) {
        throw std::invalid_argument("the game needs a level provider");
    }
    ui_renderer = std::make_unique<UIRenderer>(screen, language_manager, sizes);
}

ChoiceGame::~ChoiceGame() = default;

int ChoiceGame::feedback_frames() const
{
    return browser_build ? std::min(FEEDBACK_DURATION, FPS) : FEEDBACK_DURATION;
}

void ChoiceGame::refresh_screen()
{
    screen = SDL_GetWindowSurface(window.get());
    if (!screen) {
        throw std::runtime_error(SDL_GetError());
    }
    if (ui_renderer) {
        ui_renderer->set_screen(screen);
    }
}

// ---------------------------------------------------------------------------
// Frame loop

void ChoiceGame::run()
{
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
                session_logger.recover_unfinished_sessions_until(std::chrono::steady_clock::now() + JOURNAL_STEP);
        }
        clock.tick(FPS);
    }
    shut_down_media_layer();
}

void ChoiceGame::shut_down_media_layer()
{
    // Everything the game holds of SDL goes first, so nothing is released twice.
    _font_cache.clear();
    ui_renderer.reset();
    window.reset();
    screen = nullptr;
    while (TTF_WasInit() > 0) {
        TTF_Quit();
    }
    SDL_Quit();
}

void ChoiceGame::stop_to_menu()
{
    if (state == GameState::PLAYING || state == GameState::FEEDBACK) {
        _finish_session("stopped");
        feedback_timer = 0;
        feedback_text.clear();
        state = GameState::MENU;
    }
}

bool ChoiceGame::handle_events()
{
    const auto close_requested = [this] {
        _finish_session("stopped");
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
        switch (event.type) {
        case SDL_QUIT:
            return close_requested();
        case SDL_KEYDOWN:
            // A held key acts once.
            if (event.key.repeat == 0) {
                handle_key(event.key.keysym.sym);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Touch also arrives as a synthetic mouse press; take it once, as a touch.
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
                if (const auto pos = get_touch_pos(event, screen)) {
                    _pointer_pressed(*pos);
                }
            }
            break;
        case SDL_FINGERDOWN:
            if (const auto pos = get_touch_pos(event, screen)) {
                _pointer_pressed(*pos);
            }
            break;
        case SDL_MOUSEMOTION:
            if ((event.motion.state & SDL_BUTTON_LMASK) != 0 && event.motion.which != SDL_TOUCH_MOUSEID) {
                if (const auto pos = get_touch_pos(event, screen)) {
                    pointer_moved(*pos);
                }
            }
            break;
        case SDL_FINGERMOTION:
            if (const auto pos = get_touch_pos(event, screen)) {
                pointer_moved(*pos);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
                pointer_released();
            }
            break;
        case SDL_FINGERUP:
            pointer_released();
            break;
        case SDL_WINDOWEVENT:
            // Exposed, resized, shown again: the window wants its frame again.
            window_needs_frame = true;
            break;
        case SDL_MOUSEWHEEL:
            handle_wheel(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y);
            break;
        default:
            break;
        }
    }
    return true;
}

void ChoiceGame::handle_key(SDL_Keycode key)
{
    const bool answering = state == GameState::PLAYING && !study_phase && !level_study_active();
    switch (key) {
    case SDLK_i:
        if (state == GameState::MENU) {
            open_guide();
        }
        break;
    case SDLK_r:
        // The browser page has its own records panel.
        if (state == GameState::MENU && !IS_WEB_PLATFORM) {
            open_records();
        }
        break;
    case SDLK_PAGEUP:
    case SDLK_PAGEDOWN:
        if (state == GameState::RECORDS) {
            scroll_records(key == SDLK_PAGEUP ? -6 : 6);
        } else if (state == GameState::LICENSE) {
            scroll_guide(key == SDLK_PAGEUP ? -guide_page_lines() : guide_page_lines());
        }
        break;
    case SDLK_ESCAPE:
        if (state == GameState::LICENSE || state == GameState::RECORDS) {
            state = GameState::MENU;
        } else {
            stop_to_menu();
        }
        break;
    case SDLK_LEFT:
    case SDLK_RIGHT:
    case SDLK_UP:
    case SDLK_DOWN:
        if (answering) {
            keyboard_focus_index = move_rect_focus(option_rects, keyboard_focus_index, key);
        } else if (state == GameState::RECORDS && (key == SDLK_UP || key == SDLK_DOWN)) {
            scroll_records(key == SDLK_UP ? -1 : 1);
        } else if (state == GameState::LICENSE && (key == SDLK_UP || key == SDLK_DOWN)) {
            scroll_guide(key == SDLK_UP ? -1 : 1);
        }
        break;
    case SDLK_SPACE:
    case SDLK_RETURN:
        if (state == GameState::MENU) {
            _start_new_game();
        } else if (state == GameState::PLAYING && level_study_active()) {
            _advance_study();
        } else if (state == GameState::PLAYING && study_phase) {
            study_phase = false;
        } else if (answering) {
            _handle_choice(keyboard_focus_index);
        } else if (state == GameState::LEVEL_COMPLETE) {
            _go_next_level();
        } else if (state == GameState::GAME_COMPLETE) {
            state = GameState::MENU;
        }
        break;
    default:
        break;
    }
}

void ChoiceGame::scroll_records(int steps)
{
    const int most = records_layout ? records_max_scroll(*records_layout) : 0;
    const long long offset =
        static_cast<long long>(records_scroll_offset) + static_cast<long long>(steps) * RECORDS_SCROLL_STEP;
    records_scroll_offset = static_cast<int>(std::clamp(offset, 0LL, static_cast<long long>(most)));
}

void ChoiceGame::open_records()
{
    const LogReading reading = read_log_files(session_logger.log_files());
    const RecordsSummary summary =
        summarize_records(reading, std::chrono::floor<std::chrono::seconds>(local_clock_now()));
    records_layout = ui_renderer ? layout_records(summary, ui_renderer->records_metrics()) : RecordsLayout{};
    records_scroll_offset = 0;
    drag.reset();
    state = GameState::RECORDS;
}

void ChoiceGame::handle_wheel(int y)
{
    if (state == GameState::RECORDS) {
        scroll_records(-y);
        return;
    }
    if (state == GameState::LICENSE) {
        scroll_guide(-y);
    }
}

void ChoiceGame::open_guide()
{
    drag.reset();
    license_scroll_offset = 0;
    state = GameState::LICENSE;
}

void ChoiceGame::scroll_guide(int lines)
{
    const int most = ui_renderer ? license_max_scroll(sizes.height, ui_renderer->guide_metrics()) : 0;
    // 64-bit, so no amount of turning can wrap the offset round.
    const long long offset = static_cast<long long>(license_scroll_offset) + lines;
    license_scroll_offset = static_cast<int>(std::clamp(offset, 0LL, static_cast<long long>(most)));
}

int ChoiceGame::guide_page_lines() const
{
    // A page keeps one line of the last in view, so the reader does not lose the thread.
    if (!ui_renderer) {
        return 1;
    }
    const auto shown = license_line_positions(0, sizes.height, ui_renderer->guide_metrics());
    return std::max(1, static_cast<int>(shown.size()) - 1);
}

void ChoiceGame::pointer_moved(Point pointer_pos)
{
    // Hands that shake move a little during a tap: only a longer move scrolls.
    constexpr int DRAG_SLOP = 24;
    if (!drag || (state != GameState::LICENSE && state != GameState::RECORDS)) {
        return;
    }
    const int moved = pointer_pos.y - drag->start.y;
    drag->scrolling = drag->scrolling || std::abs(moved) >= DRAG_SLOP;
    if (!drag->scrolling) {
        return;
    }
    // The content follows the finger: dragging up shows what lies below.
    if (state == GameState::RECORDS) {
        const int most = records_layout ? records_max_scroll(*records_layout) : 0;
        records_scroll_offset = std::clamp(drag->start_offset - moved, 0, most);
    } else {
        const int step = ui_renderer ? guide_line_step(ui_renderer->guide_metrics()) : 1;
        const int lines = static_cast<int>(std::lround(static_cast<double>(-moved) / step));
        license_scroll_offset = drag->start_offset;
        scroll_guide(lines);
    }
}

void ChoiceGame::pointer_released()
{
    const std::optional<PointerDrag> ended = std::exchange(drag, std::nullopt);
    if (ended && !ended->scrolling && (state == GameState::LICENSE || state == GameState::RECORDS)) {
        state = GameState::MENU;
    }
}

void ChoiceGame::update()
{
    if (overlay) {
        overlay->before_update(*this);
    }
    own_update();
}

FrameKey ChoiceGame::frame_key() const
{
    FrameKey key;
    key.state = state;
    key.study_phase = study_phase;
    key.level_study = level_study_active();
    key.study_index = study_index;
    key.feedback_shown = feedback_timer > 0;
    key.feedback_text = feedback_text;
    key.feedback_color = feedback_color;
    key.keyboard_focus_index = keyboard_focus_index;
    key.license_scroll_offset = license_scroll_offset;
    key.records_scroll_offset = records_scroll_offset;
    key.summary_lines = summary_lines;
    key.total_score = total_score;
    key.total_trials = total_trials;
    if (level_manager) {
        key.level = level_manager->get_level_info();
        key.trial = level_manager->get_current_trial();
    }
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

void ChoiceGame::own_update()
{
    if (feedback_timer > 0) {
        --feedback_timer;
        if (feedback_timer == 0 && state == GameState::FEEDBACK) {
            _advance_after_feedback();
        }
    }
}

void ChoiceGame::own_draw()
{
    if (!window) {
        return;
    }
    refresh_screen();
    _reset_web_content_blocks();
    // The layout keeps the size fixed at start-up; a larger window shows background
    // to the right and below, anchored at the top-left corner.
    SDL_FillRect(screen, nullptr, map_color(screen, COLORS.BACKGROUND));
    switch (state) {
    case GameState::MENU:
        ui_renderer->draw_menu();
        break;
    case GameState::PLAYING:
    case GameState::FEEDBACK:
        _draw_gameplay();
        if (feedback_timer > 0) {
            ui_renderer->draw_feedback(feedback_text, feedback_color);
        }
        break;
    case GameState::LEVEL_COMPLETE:
        // The completion screens go over the background alone.
        ui_renderer->frame_holds_only(COLORS.BACKGROUND);
        ui_renderer->draw_level_complete(summary_lines, false);
        break;
    case GameState::GAME_COMPLETE:
        ui_renderer->frame_holds_only(COLORS.BACKGROUND);
        ui_renderer->draw_game_complete(
            {"전체 점수 " + std::to_string(total_score) + " / " + std::to_string(total_trials)});
        break;
    case GameState::LICENSE:
        ui_renderer->draw_license(license_scroll_offset);
        break;
    case GameState::RECORDS:
        if (records_layout) {
            ui_renderer->draw_records(*records_layout, records_scroll_offset);
        }
        break;
    }
    SDL_UpdateWindowSurface(window.get());
}

// ---------------------------------------------------------------------------
// Game flow

bool ChoiceGame::level_study_active() const
{
    return !study_screens.empty() && study_index < static_cast<int>(study_screens.size());
}

void ChoiceGame::_ensure_session_started()
{
    if (!session_active) {
        session_logger.start(language_manager.get_current_language());
        session_active = true;
    }
}

void ChoiceGame::_finish_session(std::string_view status)
{
    if (session_active) {
        session_active = false;
        session_logger.finish(status);
    }
}

void ChoiceGame::start_level(int level_index)
{
    _ensure_session_started();
    level_manager->start_level(level_index);
    study_screens = level_manager->study_screens();
    study_index = 0;
    _prepare_trial();
}

void ChoiceGame::_prepare_trial()
{
    const Trial* trial = level_manager->get_current_trial();
    _layout(trial ? static_cast<int>(trial->options.size()) : 0);
    keyboard_focus_index = 0;
    study_phase = trial && !trial->study_text.empty();
    state = GameState::PLAYING;
}

void ChoiceGame::_start_new_game()
{
    total_score = 0;
    total_trials = 0;
    start_level(0);
}

void ChoiceGame::_go_next_level()
{
    level_manager->next_level();
    start_level(level_manager->current_level());
}

void ChoiceGame::_advance_study()
{
    ++study_index;
}

void ChoiceGame::_set_feedback(std::string_view message_key, Color color)
{
    feedback_text = language_manager.get_text(message_key);
    feedback_color = color;
    feedback_timer = feedback_frames();
}

void ChoiceGame::_handle_choice(int option_index)
{
    if (state != GameState::PLAYING || study_phase || level_study_active()) {
        return;
    }
    if (option_index < 0 || option_index >= static_cast<int>(option_rects.size())) {
        return;
    }
    const bool correct = level_manager->check_answer(option_index);
    ++total_trials;
    if (correct) {
        ++total_score;
        session_logger.increment("correct_actions");
        _set_feedback("correct", COLORS.SUCCESS);
    } else {
        session_logger.increment("wrong_actions");
        _set_feedback("wrong", COLORS.ERROR);
    }
    session_logger.set_metric("score", total_score);
    session_logger.note_answer();
    state = GameState::FEEDBACK;
}

void ChoiceGame::_advance_after_feedback()
{
    if (level_manager->next_trial()) {
        _prepare_trial();
        return;
    }
    const LevelInfo info = level_manager->get_level_info();
    summary_lines = {"이번 단계 점수 " + std::to_string(info.score) + " / " + std::to_string(info.total_questions)};
    if (level_manager->is_last_level()) {
        state = GameState::GAME_COMPLETE;
        _finish_session("completed");
    } else {
        state = GameState::LEVEL_COMPLETE;
    }
}

void ChoiceGame::_pointer_pressed(Point pointer_pos)
{
    switch (state) {
    case GameState::MENU:
        if (!IS_WEB_PLATFORM && records_button_rect(sizes.width).contains(pointer_pos)) {
            open_records();
        } else if (!IS_WEB_PLATFORM && guide_button_rect().contains(pointer_pos)) {
            open_guide();
        } else {
            _start_new_game();
        }
        break;
    case GameState::PLAYING:
        if (level_study_active()) {
            _advance_study();
        } else if (study_phase) {
            study_phase = false;
        } else {
            for (std::size_t i = 0; i < option_rects.size(); ++i) {
                if (option_rects[i].contains(pointer_pos)) {
                    // The ring then marks what was chosen, as it does after Space or Return.
                    keyboard_focus_index = static_cast<int>(i);
                    _handle_choice(static_cast<int>(i));
                    break;
                }
            }
        }
        break;
    case GameState::LEVEL_COMPLETE:
        _go_next_level();
        break;
    case GameState::GAME_COMPLETE:
        state = GameState::MENU;
        break;
    case GameState::LICENSE:
        // Back to the menu when the finger or button lifts without having scrolled.
        drag = PointerDrag{pointer_pos, license_scroll_offset};
        break;
    case GameState::RECORDS:
        drag = PointerDrag{pointer_pos, records_scroll_offset};
        break;
    case GameState::FEEDBACK:
        break;
    }
}

// ---------------------------------------------------------------------------
// Play screen

void ChoiceGame::_layout(int option_count)
{
    const Trial* trial = level_manager->current_trial();
    const int prompt_lines = trial && !trial->prompt.empty() ? line_count(trial->prompt) : 1;
    BoardLayout layout = compute_board_layout(sizes.width, sizes.height, option_count, settings.OPTION_COLUMNS,
                                              prompt_lines, option_bottom_margin());
    board_rect = layout.board_rect;
    prompt_rect = layout.prompt_rect;
    option_rects = std::move(layout.option_rects);
}

int ChoiceGame::option_bottom_margin() const
{
    // The canvas's own toast goes under the options, so the buttons and their
    // focus ring end above its box. The page shows its toast elsewhere.
    if (browser_build || !ui_renderer) {
        return BOARD_BOTTOM_MARGIN;
    }
    return bottom_margin_clear_of(sizes.height, ui_renderer->feedback_box_top());
}

TTF_Font* ChoiceGame::_sized_font(int size)
{
    auto& font = _font_cache[size];
    if (!font) {
        font = load_ui_font(size);
    }
    return font.get();
}

void ChoiceGame::_reset_web_content_blocks()
{
    _web_content_blocks.clear();
}

void ChoiceGame::_add_web_content_block(const Rect& rect, std::string_view text, const BlockStyle& style)
{
    if (browser_build && !text.empty()) {
        _web_content_blocks.push_back(make_content_block(rect, text, style));
    }
}

std::vector<ContentBlock> ChoiceGame::_build_web_content_blocks() const
{
    return _web_content_blocks;
}

void ChoiceGame::_draw_center_text(const Rect& rect, const std::string& text, TTF_Font* font, int font_size, int weight)
{
    if (browser_build) {
        _add_web_content_block(rect, text, {font_size, weight, COLORS.BLACK, 16, 10, 1.25});
        return;
    }
    draw_wrapped_text(screen, text, font, COLORS.BLACK, rect, 8, TextAlign::center, &ui_renderer->text_images());
}

int ChoiceGame::_fitted_size(const Rect& rect, const std::string& text)
{
    // The search wraps the text at up to eleven sizes: done once per text and place.
    auto key = std::make_tuple(text, rect.w, rect.h);
    if (const auto found = fitted_sizes.find(key); found != fitted_sizes.end()) {
        return found->second;
    }
    if (fitted_sizes.size() >= 512) {
        fitted_sizes.clear();
    }
    const int size = fitted_text_size(
        rect.h, sizes.font_medium, sizes.font_small,
        [&](int size) { return static_cast<int>(wrap_text(text, _sized_font(size), rect.w).size()); },
        [&](int size) {
            TTF_Font* font = _sized_font(size);
            return font ? TTF_FontLineSkip(font) : size;
        });
    fitted_sizes.emplace(std::move(key), size);
    return size;
}

void ChoiceGame::_draw_fitted_text(const Rect& rect, const std::string& text)
{
    const int size = _fitted_size(rect, text);
    _draw_center_text(rect, text, _sized_font(size), size, 800);
}

void ChoiceGame::_draw_image_row(const Rect& board, const std::vector<std::string>& images)
{
    const int count = std::max(1, static_cast<int>(images.size()));
    const int width_each = static_cast<int>(static_cast<double>(board.w - 40 - 12 * (count - 1)) / count);
    const int size = std::max(48, std::min(board.h - 32, width_each));
    std::vector<SDL_Surface*> pictures;
    for (const std::string& name : images) {
        if (SDL_Surface* picture = load_icon_in(icon_dir, name, size)) {
            pictures.push_back(picture);
        }
    }
    if (pictures.empty()) {
        return;
    }
    int total = 12 * (static_cast<int>(pictures.size()) - 1);
    for (const SDL_Surface* picture : pictures) {
        total += picture->w;
    }
    int left = board.center().x - total / 2;
    for (SDL_Surface* picture : pictures) {
        blit_at(screen, picture, place_rect(picture->w, picture->h, Anchor::midleft, {left, board.center().y}));
        left += picture->w + 12;
    }
}

void ChoiceGame::_draw_study_panel(const Trial& trial)
{
    const Rect board = board_rect.value_or(Rect{});
    const Rect panel{board.x, board.bottom() + 26, board.w, static_cast<int>(sizes.font_medium * 2.2)};
    draw_panel(screen, panel, COLORS.SOFT_BLUE, COLORS.PANEL_BORDER, 18);
    _draw_center_text(panel, trial.study_text, ui_renderer->medium(), sizes.font_medium);
    const Rect hint{board.x, panel.bottom() + 18, board.w, static_cast<int>(sizes.font_small * 1.8)};
    _draw_center_text(hint, language_manager.get_text("study_continue"), ui_renderer->small(), sizes.font_small, 700);
}

void ChoiceGame::_draw_study_screen()
{
    const StudyScreen& record = study_screens.at(static_cast<std::size_t>(study_index));
    const int text_line = static_cast<int>(sizes.font_medium * 1.6);
    const int small_line = static_cast<int>(sizes.font_small * 1.8);
    const LevelInfo info = level_manager->get_level_info();

    ui_renderer->draw_top_bar(
        {numbered(language_manager.get_text("level"), info.level)}, language_manager.get_text("study_now"),
        UIRenderer::Lines{std::to_string(study_index + 1) + " / " + std::to_string(study_screens.size())});

    const Rect layout_board =
        board_rect.value_or(compute_board_layout(sizes.width, sizes.height, 0, settings.OPTION_COLUMNS, 1).board_rect);
    const Rect board{layout_board.x, layout_board.y, layout_board.w, sizes.height - layout_board.y - 110};
    draw_panel(screen, board, COLORS.WHITE, COLORS.PANEL_BORDER, 24);

    SDL_Surface* picture = record.image.empty() ? nullptr : load_icon_in(icon_dir, record.image, 260);
    int used = 52;
    used += record.title.empty() ? 0 : text_line;
    used += picture ? picture->h + 14 : 0;
    const int room = board.h - used;

    int line_size = sizes.font_medium;
    int line_step = text_line + 4;
    const int lines = static_cast<int>(record.lines.size());
    if (lines > 0 && line_step * lines > room) {
        line_step = std::max(static_cast<int>(sizes.font_small * 1.25), room / lines);
        line_size = std::max(sizes.font_small, static_cast<int>(line_step / 1.5));
    }
    TTF_Font* line_font = lines > 0 ? _sized_font(line_size) : nullptr;

    int y = board.y + 26;
    if (!record.title.empty()) {
        const Rect title{board.x + 24, y, board.w - 48, text_line};
        _draw_center_text(title, record.title, ui_renderer->medium(), sizes.font_medium);
        y = title.bottom() + 10;
    }
    if (picture) {
        const Rect placed = place_rect(picture->w, picture->h, Anchor::midtop, {board.center().x, y});
        blit_at(screen, picture, placed);
        y = placed.bottom() + 14;
    }
    for (const std::string& line : record.lines) {
        _draw_center_text({board.x + 30, y, board.w - 60, line_step}, line, line_font, line_size);
        y += line_step;
    }
    const Rect hint{board.x, board.bottom() + 16, board.w, small_line};
    _draw_center_text(hint, language_manager.get_text("study_continue"), ui_renderer->small(), sizes.font_small, 700);
}

void ChoiceGame::_draw_gameplay()
{
    if (level_study_active()) {
        _draw_study_screen();
        return;
    }
    const Trial* trial = level_manager->get_current_trial();
    if (!trial || !board_rect || !prompt_rect) {
        return;
    }
    const LevelInfo info = level_manager->get_level_info();
    ui_renderer->draw_top_bar(
        {numbered(language_manager.get_text("level"), info.level),
         numbered(language_manager.get_text("question"), info.question) + " / " + std::to_string(info.total_questions)},
        language_manager.get_text(study_phase ? "study_now" : "pick_answer"),
        UIRenderer::Lines{numbered(language_manager.get_text("score"), info.score)});

    draw_panel(screen, *board_rect, COLORS.WHITE, COLORS.PANEL_BORDER, 24);
    if (!trial->images.empty()) {
        _draw_image_row(*board_rect, trial->images);
    } else if (!trial->image.empty()) {
        if (SDL_Surface* picture = load_icon_in(icon_dir, trial->image, std::min(300, board_rect->h - 24))) {
            blit_at(screen, picture, place_rect(picture->w, picture->h, Anchor::center, board_rect->center()));
        } else if (!browser_build) {
            draw_wrapped_text(screen, trial->prompt, ui_renderer->medium(), COLORS.BLACK, *prompt_rect, 8,
                              TextAlign::center, &ui_renderer->text_images());
        }
    } else {
        _draw_fitted_text(*prompt_rect, trial->prompt);
    }

    if (study_phase) {
        _draw_study_panel(*trial);
        return;
    }

    for (std::size_t i = 0; i < option_rects.size(); ++i) {
        const Rect& rect = option_rects[i];
        if (!trial->option_images.empty()) {
            draw_panel(screen, rect, COLORS.WHITE, COLORS.PANEL_BORDER, 18, 3);
            const std::string& name = i < trial->option_images.size() ? trial->option_images[i] : std::string();
            if (SDL_Surface* picture =
                    name.empty() ? nullptr : load_icon_in(icon_dir, name, std::min(rect.w, rect.h) - 16)) {
                blit_at(screen, picture, place_rect(picture->w, picture->h, Anchor::center, rect.center()));
            }
            continue;
        }
        const std::string& option = i < trial->options.size() ? trial->options[i] : std::string();
        draw_button(screen, rect, browser_build ? std::string_view() : std::string_view(option), ui_renderer->medium(),
                    COLORS.WHITE, COLORS.PANEL_BORDER, COLORS.BLACK);
        _add_web_content_block(rect, option, {sizes.font_medium, 800, COLORS.BLACK, 14, 8, 1.15});
    }
    if (!option_rects.empty()) {
        const auto focus =
            static_cast<std::size_t>(std::clamp(keyboard_focus_index, 0, static_cast<int>(option_rects.size()) - 1));
        draw_rect_focus(screen, option_rects[focus], COLORS.ACCENT);
    }
}
