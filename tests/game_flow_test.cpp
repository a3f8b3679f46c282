#include "app/game.hpp"
#include "base/paths.hpp"
#include "base/utf8.hpp"
#include "content/levels.hpp"
#include "flow/board_layout.hpp"
#include "flow/records_view.hpp"
#include "log/session_journal.hpp"
#include "platform/system_log_storage.hpp"
#include "screens/players_screen.hpp"
#include "screens/senior_helpers.hpp"
#include "screens/settings_screen.hpp"
#include "tests/pixels.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono;

namespace {

const std::string HEADER = "game,status,started_at,ended_at,duration_seconds,language,levels_cleared,"
                           "correct_actions,wrong_actions,hints_used,restarts,score\r\n";

// A real Game on the dummy video driver, driven through SDL's event queue, with
// seeded levels and a wall clock that reads 09:05:02 first (the session's start)
// and 1605 seconds later ever after (its answers and its end).
class Play : public ::testing::Test {
protected:
    void SetUp() override { start(false); }
    void TearDown() override
    {
        game.reset();
        fs::remove_all(logs);
    }

    // keep_logs: a restart, the folder of the log (and the settings) as the last game left it.
    void start(bool browser, bool keep_logs = false)
    {
        logs = fs::temp_directory_path() / ("jogakmal-flow-" + std::to_string(getpid()));
        if (!keep_logs) {
            fs::remove_all(logs);
        }
        EngineParts parts;
        parts.screen = sizes;
        parts.level_provider = std::make_unique<LevelManager>(std::make_unique<SeededRandom>(61));
        FallbackDir fallback_dir;
        if (fallback) {
            fallback_dir = [dir = *fallback] { return std::optional<fs::path>(dir); };
        }
        parts.session_logger.emplace(
            "orvanta_61_word_completion", log_folder.empty() ? logs : logs / log_folder, system_log_storage(),
            [this] {
                return local_days(year{2025} / 3 / 14) + hours(9) + minutes(5) + seconds(2) +
                       (clock_readings++ == 0 ? seconds(0) : seconds(1605));
            },
            fallback_dir);
        parts.browser_build = browser;
        game = std::make_unique<Game>(std::move(parts));
    }

    // One pass of the frame loop (drawing only when asked: it is the slow part).
    bool pass(bool draw = false)
    {
        const bool running = game->handle_events();
        game->update();
        if (draw) {
            game->draw();
        }
        return running;
    }

    static void push(const SDL_Event& event) { ASSERT_EQ(SDL_PushEvent(const_cast<SDL_Event*>(&event)), 1); }

    static void key(SDL_Keycode code)
    {
        SDL_Event down{};
        down.type = SDL_KEYDOWN;
        down.key.keysym.sym = code;
        push(down);
        SDL_Event up = down;
        up.type = SDL_KEYUP;
        push(up);
    }

    // A press or a release of the left mouse button (`which` tells a touch's synthetic press).
    static SDL_Event mouse_button(Uint32 type, Point at, Uint32 which = 0)
    {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.which = which;
        event.button.x = at.x;
        event.button.y = at.y;
        return event;
    }

    static void click(Point at, Uint32 which = 0)
    {
        push(mouse_button(SDL_MOUSEBUTTONDOWN, at, which));
        push(mouse_button(SDL_MOUSEBUTTONUP, at, which));
    }

    [[nodiscard]] SDL_Event finger(Uint32 type, Point at) const
    {
        SDL_Event event{};
        event.type = type;
        event.tfinger.x = static_cast<float>(at.x + 0.5) / static_cast<float>(game->surface()->w);
        event.tfinger.y = static_cast<float>(at.y + 0.5) / static_cast<float>(game->surface()->h);
        return event;
    }

    // A tap: the finger touches down and lifts at the same place.
    void touch(Point at) const
    {
        push(finger(SDL_FINGERDOWN, at));
        push(finger(SDL_FINGERUP, at));
    }

    // A finger drawn from one place to another in a few moves, then lifted.
    void drag(Point from, Point to) const
    {
        push(finger(SDL_FINGERDOWN, from));
        for (int step = 1; step <= 4; ++step) {
            push(finger(SDL_FINGERMOTION, {from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4}));
        }
        push(finger(SDL_FINGERUP, to));
    }

    // The same with the mouse, its left button held.
    static void mouse_drag(Point from, Point to)
    {
        push(mouse_button(SDL_MOUSEBUTTONDOWN, from));
        SDL_Event motion{};
        motion.type = SDL_MOUSEMOTION;
        motion.motion.state = SDL_BUTTON_LMASK;
        motion.motion.x = to.x;
        motion.motion.y = to.y;
        push(motion);
        push(mouse_button(SDL_MOUSEBUTTONUP, to));
    }

    static void wheel(int y)
    {
        SDL_Event event{};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.y = y;
        push(event);
    }

    static void close_window()
    {
        SDL_Event event{};
        event.type = SDL_QUIT;
        push(event);
    }

    [[nodiscard]] int correct_index() const { return game->levels().get_current_trial()->correct_index; }
    [[nodiscard]] Point option_centre(int index) const
    {
        return game->view().option_rects.at(static_cast<std::size_t>(index)).center();
    }

    // The settings' last row, "사람", by the keyboard: the players' screen.
    void open_players_screen()
    {
        key(SDLK_s);
        for (int row = 0; row < game->view().setting_row_count() - 1; ++row) {
            key(SDLK_DOWN);
        }
        key(SDLK_SPACE);
        pass(true);
    }

    // Answers the current question by clicking an option and runs the feedback
    // down to its last frame: the caller's next pass moves on.
    void answer(bool right)
    {
        const int wrong = (correct_index() + 1) % 4;
        click(option_centre(right ? correct_index() : wrong));
        pass(true);
        ASSERT_EQ(game->view().state, GameState::FEEDBACK);
        for (int frame = 1; frame < game->feedback_frames() - 1; ++frame) {
            pass();
        }
    }

    // Plays a level to its end from wherever the game is: the first level of
    // a new game from the menu, or the game's last level when `last`.
    void finish_level(bool last)
    {
        if (game->view().state == GameState::MENU) {
            key(SDLK_SPACE);
            pass();
        }
        game->start_level(last ? TOTAL_LEVELS - 1 : game->levels().current_level());
        for (int question = 0; question < TRIALS_PER_LEVEL; ++question) {
            game->_handle_choice(correct_index());
            for (int frame = 0; frame < game->feedback_frames(); ++frame) {
                pass();
            }
        }
    }

#ifndef _WIN32
    // The game goes as a crash takes it, leaving what a crash leaves (the open
    // session's journal, the files kept after each answer, and no row), and
    // starts again: the journal gives the session's row. `player` is the
    // folder of the player who played.
    void crash_and_start_again(const fs::path& player = {})
    {
        const fs::path folder = player.empty() ? logs : logs / player;
        std::vector<std::pair<fs::path, std::string>> journals;
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().extension() == ".journal") {
                journals.emplace_back(entry.path(), read_whole_file(entry.path()));
            }
        }
        ASSERT_EQ(journals.size(), 1U);
        game.reset();
        fs::remove(folder / "orvanta_61_word_completion_sessions.csv");
        {
            std::ofstream(journals[0].first, std::ios::binary) << journals[0].second;
        }
        start(false, true);
        EXPECT_EQ(game->session_logger().recover_unfinished_sessions(), 1);
    }
#endif

    [[nodiscard]] std::string csv() const
    {
        std::ifstream in(logs / "orvanta_61_word_completion_sessions.csv", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    static std::string row(const char* status, int correct, int wrong)
    {
        return std::string("orvanta_61_word_completion,") + status +
               ",2025-03-14T09:05:02,2025-03-14T09:31:47,1605,ko,0," + std::to_string(correct) + "," +
               std::to_string(wrong) + ",0,0," + std::to_string(correct) + "\r\n";
    }

    fs::path logs;
    int clock_readings = 0;
    // Where the log's folder lies inside `logs` (empty: `logs` itself), and its per-user fallback.
    fs::path log_folder;
    std::optional<fs::path> fallback;
    std::unique_ptr<Game> game;
    ScreenSettings sizes = DEFAULT_SCREEN_SETTINGS;
};

// The least window the game opens with (on a display whose usable area is
// 1024 x 640): the guide and the records need scrolling here.
class SmallWindowPlay : public Play {
protected:
    void SetUp() override
    {
        sizes = settings_for_screen(MIN_SCREEN_WIDTH, MIN_SCREEN_HEIGHT);
        Play::SetUp();
    }

    [[nodiscard]] bool last_guide_line_shows() const
    {
        const auto shown = license_line_positions(game->view().license_scroll_offset, game->screen_sizes().height,
                                                  game->renderer()->guide_metrics());
        return !shown.empty() && shown.back().first == 15;
    }
};

TEST_F(SmallWindowPlay, GuideScrollsToItsLastLineAndNoFurther)
{
    key(SDLK_i);
    pass(true);
    ASSERT_EQ(game->view().state, GameState::LICENSE);
    ASSERT_FALSE(last_guide_line_shows()) << "the guide does not fit this window";
    for (int i = 0; i < 24; ++i) {
        wheel(-1);
    }
    pass(true);
    const int most = game->view().license_scroll_offset;
    EXPECT_GT(most, 0);
    EXPECT_TRUE(last_guide_line_shows()) << "the wheel stops where the last line shows";
    wheel(-1);
    pass();
    EXPECT_TRUE(last_guide_line_shows()) << "and goes no further";
    for (int i = 0; i < 60; ++i) {
        wheel(1);
    }
    pass();
    EXPECT_EQ(game->view().license_scroll_offset, 0);

    // The keys scroll it as they scroll the records.
    key(SDLK_DOWN);
    key(SDLK_DOWN);
    key(SDLK_UP);
    pass();
    EXPECT_EQ(game->view().license_scroll_offset, 1);
    key(SDLK_PAGEDOWN);
    pass();
    EXPECT_EQ(game->view().license_scroll_offset, most);
    key(SDLK_PAGEUP);
    pass();
    EXPECT_EQ(game->view().license_scroll_offset, 0);

    // Left scrolled, it opens again from its first line.
    key(SDLK_PAGEDOWN);
    key(SDLK_ESCAPE);
    key(SDLK_i);
    pass();
    EXPECT_EQ(game->view().state, GameState::LICENSE);
    EXPECT_EQ(game->view().license_scroll_offset, 0);
    EXPECT_EQ(csv(), "") << "the guide opens no session";
}

TEST_F(SmallWindowPlay, TouchOpensTheGuideAndDragsScrollBothScreens)
{
    touch(guide_button_rect().center());
    pass(true);
    ASSERT_EQ(game->view().state, GameState::LICENSE) << "the menu's guide button opens the guide, not a game";
    EXPECT_FALSE(game->view().session_active);

    // Dragging up shows what lies below; the finger lifts without leaving.
    drag({500, 450}, {500, 250});
    pass(true);
    EXPECT_EQ(game->view().state, GameState::LICENSE);
    EXPECT_TRUE(last_guide_line_shows());
    drag({500, 200}, {500, 500});
    pass();
    EXPECT_EQ(game->view().license_scroll_offset, 0);
    mouse_drag({500, 450}, {500, 300});
    pass();
    EXPECT_GT(game->view().license_scroll_offset, 0) << "a mouse drag scrolls too";
    EXPECT_EQ(game->view().state, GameState::LICENSE);

    // A tap that wobbles a little still goes back.
    drag({500, 400}, {510, 412});
    pass();
    EXPECT_EQ(game->view().state, GameState::MENU);

    // The records: ten sessions under two charts.
    fs::create_directories(logs);
    std::string log = HEADER;
    for (int i = 0; i < 12; ++i) {
        log += row("stopped", 10 + i, 2);
    }
    std::ofstream(logs / "orvanta_61_word_completion_sessions.csv", std::ios::binary) << log;
    touch(records_button_rect(game->screen_sizes().width).center());
    pass(true);
    ASSERT_EQ(game->view().state, GameState::RECORDS);
    const int most = records_max_scroll(*game->view().records_layout);
    ASSERT_GT(most, 0);
    drag({500, 500}, {500, 200});
    pass();
    EXPECT_EQ(game->view().state, GameState::RECORDS);
    EXPECT_EQ(game->view().records_scroll_offset, std::min(most, 300)) << "the content follows the finger";
    for (int i = 0; i < 10; ++i) {
        drag({500, 520}, {500, 100});
    }
    pass();
    EXPECT_EQ(game->view().records_scroll_offset, most) << "and stops at its end";
    touch({500, 300});
    pass();
    EXPECT_EQ(game->view().state, GameState::MENU);
    EXPECT_EQ(csv(), log) << "viewing the records never changes the log";
}

TEST_F(SmallWindowPlay, GuideAndRecordsSayWhenMoreLiesBelow)
{
    // The bottom line's width tells which of its two texts is drawn.
    const auto bottom_line_width = [this] {
        game->draw();
        const auto ink = ink_box(game->surface(), COLORS.DARK_GRAY,
                                 {0, game->screen_sizes().height - 50, game->screen_sizes().width, 50});
        return ink ? ink->w : 0;
    };
    const int more =
        text_width(game->renderer()->small(), "아래로 내리면 더 있습니다. ESC 또는 화면 터치로 돌아갑니다.");
    const int plain = text_width(game->renderer()->small(), "ESC 또는 화면 터치로 처음 화면으로 돌아갑니다.");
    ASSERT_GT(more - plain, 40);

    key(SDLK_i);
    pass();
    EXPECT_NEAR(bottom_line_width(), more, 6) << "the guide goes on below";
    key(SDLK_PAGEDOWN);
    pass();
    EXPECT_NEAR(bottom_line_width(), plain, 6) << "its last line shows";
    key(SDLK_ESCAPE);
    pass();

    fs::create_directories(logs);
    std::string log = HEADER;
    for (int i = 0; i < 12; ++i) {
        log += row("stopped", 10 + i, 2);
    }
    std::ofstream(logs / "orvanta_61_word_completion_sessions.csv", std::ios::binary) << log;
    key(SDLK_r);
    pass();
    EXPECT_NEAR(bottom_line_width(), more, 6) << "the records go on below";
    for (int i = 0; i < 100; ++i) {
        key(SDLK_PAGEDOWN);
    }
    pass();
    EXPECT_NEAR(bottom_line_width(), plain, 6) << "the end of the records";
}

TEST_F(Play, WholeGameOfTwentyLevelsWritesOneCompletedRow)
{
    key(SDLK_SPACE);
    pass(true);
    ASSERT_EQ(game->view().state, GameState::PLAYING);
    int answered = 0;
    for (int level = 0; level < TOTAL_LEVELS; ++level) {
        for (int question = 0; question < TRIALS_PER_LEVEL; ++question) {
            EXPECT_EQ(game->view().keyboard_focus_index, 0) << "the focus starts on the first option";
            answer(answered < 100);
            pass(true);
            ++answered;
        }
        if (level < TOTAL_LEVELS - 1) {
            ASSERT_EQ(game->view().state, GameState::LEVEL_COMPLETE) << "level " << level + 1;
            EXPECT_EQ(csv(), "") << "the session stays open between levels";
            key(SDLK_RETURN);
            pass(true);
        }
    }
    ASSERT_EQ(game->view().state, GameState::GAME_COMPLETE);
    EXPECT_EQ(game->view().total_score(), 100);
    EXPECT_EQ(game->view().total_trials(), 120);
    EXPECT_EQ(csv(), HEADER + row("completed", 100, 20));

    close_window();
    EXPECT_FALSE(pass(true));
    EXPECT_EQ(csv(), HEADER + row("completed", 100, 20)) << "no second row on the game-complete screen";
}

TEST_F(Play, RecordsTellHowFarEachGameWentFromTheRowsItWrote)
{
    // A whole game, then one stopped at the second question of level 2.
    key(SDLK_SPACE);
    pass();
    for (int level = 0; level < TOTAL_LEVELS; ++level) {
        for (int question = 0; question < TRIALS_PER_LEVEL; ++question) {
            answer(true);
            pass();
        }
        if (level < TOTAL_LEVELS - 1) {
            key(SDLK_RETURN);
            pass();
        }
    }
    ASSERT_EQ(game->view().state, GameState::GAME_COMPLETE);
    key(SDLK_RETURN);
    key(SDLK_RETURN);
    pass();
    for (int answered = 0; answered < 8; ++answered) {
        answer(answered % 2 == 0);
        pass();
        if (game->view().state == GameState::LEVEL_COMPLETE) {
            key(SDLK_RETURN);
            pass();
        }
    }
    key(SDLK_ESCAPE);
    pass();
    const std::string log = csv();
    ASSERT_EQ(log,
              HEADER + row("completed", 120, 0) +
                  "orvanta_61_word_completion,stopped,2025-03-14T09:31:47,2025-03-14T09:31:47,0,ko,0,4,4,0,0,4\r\n")
        << "the log keeps its levels column at 0";

    key(SDLK_r);
    pass(true);
    ASSERT_EQ(game->view().state, GameState::RECORDS);
    const RecordsLayout& layout = *game->view().records_layout;
    EXPECT_EQ(layout.texts.at(1).text, "가장 높이 오른 단계는 20단계입니다.");
    const auto cells_of = [&](const std::string& status) {
        std::vector<std::string> cells;
        const auto first = std::find_if(layout.texts.begin(), layout.texts.end(),
                                        [&](const RecordsText& text) { return text.text == status; });
        for (auto it = first; it != layout.texts.end() && cells.size() < 2; ++it) {
            cells.push_back(it->text);
        }
        return cells;
    };
    EXPECT_EQ(cells_of("끝까지 마침"), (std::vector<std::string>{"끝까지 마침", "20단계"}));
    EXPECT_EQ(cells_of("중간에 멈춤"), (std::vector<std::string>{"중간에 멈춤", "1단계"}));
    EXPECT_EQ(csv(), log) << "reading the records changes nothing";
}

TEST_F(Play, LevelSummaryAndKeyboardAnswers)
{
    click({5, 5}); // a press anywhere on the menu starts
    pass();
    for (int question = 0; question < TRIALS_PER_LEVEL; ++question) {
        // Walk the focus to the right option for the first four, then choose the first option.
        if (question < 4) {
            const int target = correct_index();
            if (target % 2 == 1) {
                key(SDLK_RIGHT);
            }
            if (target >= 2) {
                key(SDLK_DOWN);
            }
            pass();
            ASSERT_EQ(game->view().keyboard_focus_index, target);
            key(SDLK_SPACE);
        } else {
            if (correct_index() == 0) {
                key(SDLK_DOWN);
            }
            key(SDLK_RETURN);
        }
        pass();
        ASSERT_EQ(game->view().state, GameState::FEEDBACK);
        key(SDLK_UP); // ignored during the feedback
        key(SDLK_SPACE);
        click(option_centre(correct_index()));
        for (int frame = 1; frame < game->feedback_frames(); ++frame) {
            pass();
        }
    }
    pass();
    ASSERT_EQ(game->view().state, GameState::LEVEL_COMPLETE);
    EXPECT_EQ(game->view().summary_lines, (std::vector<std::string>{"이번 단계 점수 4 / 6"}));
    EXPECT_EQ(game->view().total_trials(), 6) << "presses during the feedback answered nothing";
}

TEST_F(Play, FeedbackLastsItsFramesAndTheToastShowsMeanwhile)
{
    key(SDLK_SPACE);
    pass();
    click(option_centre(correct_index()));
    pass(); // this pass's update is the first of the 72
    EXPECT_EQ(game->view().feedback_timer, 71);
    EXPECT_EQ(game->view().feedback_text, "맞았습니다.");
    for (int frame = 2; frame < 72; ++frame) {
        pass();
        ASSERT_EQ(game->view().state, GameState::FEEDBACK);
    }
    EXPECT_EQ(game->view().feedback_timer, 1);
    pass();
    EXPECT_EQ(game->view().state, GameState::PLAYING);
    EXPECT_EQ(game->levels().get_level_info().question, 2);
}

TEST_F(Play, BrowserFeedbackLastsSixtyFrames)
{
    game.reset();
    start(true);
    key(SDLK_SPACE);
    pass();
    key(SDLK_RETURN);
    pass();
    ASSERT_EQ(game->view().state, GameState::FEEDBACK);
    for (int frame = 2; frame < 60; ++frame) { // the toast shows for 59 passes
        pass();
    }
    EXPECT_EQ(game->view().state, GameState::FEEDBACK);
    pass(); // the 60th moves on
    EXPECT_EQ(game->view().state, GameState::PLAYING);
}

TEST_F(Play, EscDuringFeedbackStopsTheSessionWithTheAnswerCounted)
{
    key(SDLK_SPACE);
    pass();
    click(option_centre(correct_index()));
    key(SDLK_ESCAPE);
    pass(true);
    EXPECT_EQ(game->view().state, GameState::MENU);
    EXPECT_EQ(game->view().feedback_timer, 0);
    EXPECT_EQ(csv(), HEADER + row("stopped", 1, 0));

    // A new game at once: its first question, no toast, a new session with totals at 0.
    key(SDLK_SPACE);
    pass(true);
    EXPECT_EQ(game->view().state, GameState::PLAYING);
    EXPECT_EQ(game->view().feedback_timer, 0);
    EXPECT_EQ(game->view().total_trials(), 0);
    EXPECT_TRUE(game->view().session_active);
}

struct EarlyExit {
    const char* name;
    int questions_answered;   // before leaving
    bool reach_level_end;     // answer the whole first level
    SDL_Keycode key_to_press; // 0: close the window instead
    int rows;
};

TEST_F(Play, EveryWayOfLeavingWritesTheRightRows)
{
    const EarlyExit cases[] = {
        {"close on the menu", 0, false, 0, 0},
        {"close during a question", 2, false, 0, 1},
        {"close on the level-complete screen", 0, true, 0, 1},
        {"Esc on the level-complete screen does nothing", 0, true, SDLK_ESCAPE, 0},
        {"Esc during a question", 1, false, SDLK_ESCAPE, 1},
    };
    for (const auto& c : cases) {
        game.reset();
        fs::remove_all(logs);
        start(false);
        if (c.questions_answered > 0 || c.reach_level_end) {
            key(SDLK_SPACE);
            pass();
            const int count = c.reach_level_end ? TRIALS_PER_LEVEL : c.questions_answered;
            for (int i = 0; i < count; ++i) {
                answer(true);
                pass();
            }
        }
        if (c.key_to_press != 0) {
            key(c.key_to_press);
            EXPECT_TRUE(pass(true)) << c.name;
        } else {
            close_window();
            key(SDLK_SPACE); // behind the close request: dropped
            EXPECT_FALSE(pass(true)) << c.name;
        }
        const std::string log = csv();
        const auto rows = static_cast<int>(std::count(log.begin(), log.end(), '\n'));
        EXPECT_EQ(rows, c.rows == 0 ? 0 : c.rows + 1) << c.name << ":\n" << log;
        if (c.rows > 0) {
            EXPECT_NE(log.find(",stopped,"), std::string::npos) << c.name;
        }
    }
}

TEST_F(Play, CloseDuringTheLastFeedbackWritesOneStoppedRow)
{
    key(SDLK_SPACE);
    pass();
    for (int level = 0; level < TOTAL_LEVELS; ++level) {
        for (int question = 0; question < TRIALS_PER_LEVEL; ++question) {
            if (level == TOTAL_LEVELS - 1 && question == TRIALS_PER_LEVEL - 1) {
                break;
            }
            answer(true);
            pass();
            if (game->view().state == GameState::LEVEL_COMPLETE) {
                click({1, 1});
                pass();
            }
        }
    }
    ASSERT_EQ(game->levels().get_level_info().level, 20);
    answer(false);
    ASSERT_EQ(game->view().feedback_timer, 1);
    close_window();
    EXPECT_FALSE(pass(true)); // the same pass's update runs the timer out
    EXPECT_EQ(game->view().state, GameState::GAME_COMPLETE);
    EXPECT_EQ(csv(), HEADER + row("stopped", 119, 1));
}

TEST_F(Play, GuideThatFitsCannotBeScrolledAway)
{
    // Two dozen notches once left the guide blank, and it stayed blank.
    key(SDLK_i);
    for (int i = 0; i < 24; ++i) {
        wheel(-1);
    }
    key(SDLK_PAGEDOWN);
    key(SDLK_DOWN);
    pass(true);
    ASSERT_EQ(game->view().state, GameState::LICENSE);
    EXPECT_EQ(game->view().license_scroll_offset, 0) << "every line fits at 1440 x 900: nothing to scroll";
    EXPECT_EQ(license_line_positions(game->view().license_scroll_offset, game->screen_sizes().height,
                                     game->renderer()->guide_metrics())
                  .size(),
              16U);
    key(SDLK_SPACE);
    key(SDLK_RETURN);
    key(SDLK_i);
    pass();
    EXPECT_EQ(game->view().state, GameState::LICENSE) << "Space, Return and I do nothing here";
    click({700, 400});
    pass();
    EXPECT_EQ(game->view().state, GameState::MENU);
    EXPECT_EQ(csv(), "") << "the guide opens no session";
}

TEST_F(Play, OnlyOptionsTakePressesWhileAnswering)
{
    key(SDLK_SPACE);
    pass();
    const Rect first = game->view().option_rects[0];
    const Rect second = game->view().option_rects[1];
    click({first.right() + 2, first.center().y}); // in the gap between the buttons
    click({5, 5});
    click({first.right(), first.y}); // right edge is outside
    key(SDLK_KP_ENTER);              // the keypad's Enter is another key
    wheel(-1);
    key(SDLK_i);
    pass();
    EXPECT_EQ(game->view().state, GameState::PLAYING);
    click({second.x, second.bottom() - 1});
    pass();
    EXPECT_EQ(game->view().state, GameState::FEEDBACK);
}

TEST_F(Play, OneTapIsOnePress)
{
    // On the menu a tap starts the game; the same tap must not also answer.
    const std::vector<Rect> options =
        compute_board_layout(game->screen_sizes().width, game->screen_sizes().height, 4, 2, 1).option_rects;
    touch(options[0].center());
    click(options[0].center(), SDL_TOUCH_MOUSEID); // SDL's synthetic copy of the tap
    pass();
    EXPECT_EQ(game->view().state, GameState::PLAYING);
    EXPECT_EQ(game->view().total_trials(), 0);
    touch(option_centre(3));
    pass();
    EXPECT_EQ(game->view().state, GameState::FEEDBACK);
    EXPECT_EQ(game->view().total_trials(), 1);
}

TEST_F(Play, HeldKeyActsOnce)
{
    SDL_Event repeat{};
    repeat.type = SDL_KEYDOWN;
    repeat.key.keysym.sym = SDLK_SPACE;
    repeat.key.repeat = 1;
    push(repeat);
    pass();
    EXPECT_EQ(game->view().state, GameState::MENU);
}

TEST_F(Play, CompletionScreensLeadOn)
{
    key(SDLK_SPACE);
    pass();
    for (int i = 0; i < TRIALS_PER_LEVEL; ++i) {
        answer(true);
        pass();
    }
    ASSERT_EQ(game->view().state, GameState::LEVEL_COMPLETE);
    key(SDLK_i);
    wheel(-1);
    key(SDLK_LEFT);
    pass(true);
    EXPECT_EQ(game->view().state, GameState::LEVEL_COMPLETE);
    touch({10, 10});
    pass(true);
    EXPECT_EQ(game->view().state, GameState::PLAYING);
    EXPECT_EQ(game->levels().get_level_info().level, 2);
    EXPECT_EQ(game->view().total_trials(), 6) << "totals run over the levels of a game";
}

} // namespace

namespace {

TEST_F(Play, TenThousandEventsInOneFrame)
{
    key(SDLK_SPACE);
    pass();
    // A flood of presses, keys, wheels and motion in one batch: every press
    // during the feedback is ignored, so exactly one question is answered.
    for (int i = 0; i < 10000; ++i) {
        switch (i % 5) {
        case 0:
            click(option_centre(i % 4));
            break;
        case 1:
            key(SDLK_SPACE);
            break;
        case 2:
            key(SDLK_DOWN);
            break;
        case 3:
            wheel(i % 2 == 0 ? 1 : -1);
            break;
        default: {
            SDL_Event motion{};
            motion.type = SDL_MOUSEMOTION;
            push(motion);
        }
        }
        if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 60000) {
            pass(); // SDL's queue holds 65,535 events
        }
    }
    EXPECT_TRUE(pass(true));
    EXPECT_EQ(game->view().total_trials(), 1);
    EXPECT_EQ(game->view().state, GameState::FEEDBACK);
}

TEST_F(Play, UnwritableLogDirectoryNeverStopsTheGame)
{
    game.reset();
    const fs::path blocked = fs::temp_directory_path() / ("jogakmal-blocked-" + std::to_string(getpid()));
    std::ofstream(blocked) << "a file where the log directory should be";
    EngineParts parts;
    parts.screen = sizes;
    parts.level_provider = std::make_unique<LevelManager>(std::make_unique<SeededRandom>(1));
    parts.session_logger.emplace("orvanta_61_word_completion", blocked / "session_logs", system_log_storage());
    game = std::make_unique<Game>(std::move(parts));
    key(SDLK_SPACE);
    pass(true);
    answer(true);
    pass(true);
    key(SDLK_ESCAPE);
    EXPECT_TRUE(pass(true));
    EXPECT_EQ(game->view().state, GameState::MENU);
    key(SDLK_SPACE);
    pass(true);
    EXPECT_EQ(game->view().state, GameState::PLAYING) << "a new game starts as usual";
    close_window();
    EXPECT_FALSE(pass(true));
    EXPECT_TRUE(fs::is_regular_file(blocked));
    fs::remove(blocked);
}

} // namespace

namespace {

TEST_F(Play, TinyAndHugeWindowsKeepDrawing)
{
    key(SDLK_SPACE);
    pass();
    click(option_centre(0));
    for (const auto& [w, h] : {std::pair{1, 1}, std::pair{4000, 3000}, std::pair{1440, 900}}) {
        SDL_SetWindowSize(game->sdl_window(), w, h);
        EXPECT_TRUE(pass(true));
        EXPECT_EQ(game->surface()->w, w);
        EXPECT_EQ(game->view().state, GameState::FEEDBACK);
    }
    // The layout keeps the size fixed at start-up, whatever the window does.
    EXPECT_EQ(game->view().option_rects[0], (Rect{160, 526, 548, 126}));
}

} // namespace

namespace {

// A pass as the frame loop runs it: drawing only when the frame changed.
bool loop_pass(Game& game)
{
    const bool running = game.handle_events();
    game.update();
    const bool drew = game.frame_needs_drawing();
    if (drew) {
        game.draw();
    }
    return drew && running;
}

} // namespace

TEST_F(Play, FrameIsDrawnWhenWhatItShowsChangesAndOnlyThen)
{
    const auto window_event = [](Uint8 kind) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = kind;
        push(event);
    };
    EXPECT_TRUE(loop_pass(*game)) << "the first frame";
    EXPECT_FALSE(loop_pass(*game)) << "an unchanged menu is not drawn again";

    window_event(SDL_WINDOWEVENT_EXPOSED);
    EXPECT_TRUE(loop_pass(*game)) << "an exposed window gets its frame again";
    window_event(SDL_WINDOWEVENT_SIZE_CHANGED);
    EXPECT_TRUE(loop_pass(*game)) << "a resized window gets its frame again";
    EXPECT_FALSE(loop_pass(*game));

    key(SDLK_SPACE);
    EXPECT_TRUE(loop_pass(*game)) << "the first question";
    EXPECT_FALSE(loop_pass(*game));
    key(SDLK_RIGHT);
    EXPECT_TRUE(loop_pass(*game)) << "the focus ring moved";
    EXPECT_FALSE(loop_pass(*game));

    click(option_centre(correct_index()));
    EXPECT_TRUE(loop_pass(*game)) << "the feedback toast and the new score";
    EXPECT_FALSE(loop_pass(*game)) << "the toast counting down looks the same";
    int passes = 2; // the pass of the click and the one above
    while (game->view().state == GameState::FEEDBACK && passes < 1000) {
        const bool drew = loop_pass(*game);
        ++passes;
        EXPECT_EQ(drew, game->view().state != GameState::FEEDBACK) << "pass " << passes;
    }
    EXPECT_EQ(passes, game->feedback_frames()) << "the feedback lasts its passes";
    EXPECT_FALSE(loop_pass(*game)) << "the second question, drawn once";

    key(SDLK_ESCAPE);
    EXPECT_TRUE(loop_pass(*game)) << "back on the menu";
    key(SDLK_i);
    EXPECT_TRUE(loop_pass(*game)) << "the guide";
    wheel(-2);
    EXPECT_FALSE(loop_pass(*game)) << "the whole guide fits: the wheel has nothing to scroll";
    key(SDLK_r);
    EXPECT_FALSE(loop_pass(*game)) << "R does nothing on the guide";
}

TEST_F(Play, SkippedPassesLeaveTheFrameAsAFreshDrawWouldBe)
{
    // Play while drawing only on change, and compare the window with a frame
    // drawn from scratch after every pass: no stale frame, ever.
    const auto same_as_fresh = [this] {
        const SurfacePtr shown(SDL_ConvertSurfaceFormat(game->surface(), SDL_PIXELFORMAT_ARGB8888, 0));
        game->draw();
        const SurfacePtr fresh(SDL_ConvertSurfaceFormat(game->surface(), SDL_PIXELFORMAT_ARGB8888, 0));
        return shown && fresh &&
               std::equal(static_cast<const Uint8*>(shown->pixels),
                          static_cast<const Uint8*>(shown->pixels) + shown->pitch * shown->h,
                          static_cast<const Uint8*>(fresh->pixels));
    };
    loop_pass(*game);
    key(SDLK_SPACE);
    for (int question = 0; question < 2; ++question) {
        loop_pass(*game);
        ASSERT_TRUE(same_as_fresh()) << "question " << question;
        key(SDLK_DOWN);
        loop_pass(*game);
        ASSERT_TRUE(same_as_fresh()) << "focus moved, question " << question;
        key(SDLK_SPACE);
        for (int frame = 0; frame < game->feedback_frames(); ++frame) {
            loop_pass(*game);
            ASSERT_TRUE(same_as_fresh()) << "feedback frame " << frame << ", question " << question;
        }
    }
    key(SDLK_ESCAPE);
    loop_pass(*game);
    EXPECT_TRUE(same_as_fresh()) << "back on the menu";
}

TEST_F(Play, SecondLevelSummaryCountsThatLevelAndFeedbackSaysWhichAnswer)
{
    key(SDLK_SPACE);
    pass();
    for (int i = 0; i < TRIALS_PER_LEVEL; ++i) {
        answer(true);
        EXPECT_EQ(game->view().feedback_text, "맞았습니다.");
        EXPECT_EQ(game->view().feedback_color, (Color{73, 171, 112}));
        pass();
    }
    ASSERT_EQ(game->view().state, GameState::LEVEL_COMPLETE);
    EXPECT_EQ(game->view().summary_lines, (std::vector<std::string>{"이번 단계 점수 6 / 6"}));
    key(SDLK_SPACE);
    pass();
    ASSERT_EQ(game->levels().get_level_info().level, 2);
    for (int i = 0; i < TRIALS_PER_LEVEL; ++i) {
        answer(i % 2 == 0);
        EXPECT_EQ(game->view().feedback_text, i % 2 == 0 ? "맞았습니다." : "문장을 한 번 더 읽어 보세요.");
        EXPECT_EQ(game->view().feedback_color, (i % 2 == 0 ? Color{73, 171, 112} : Color{215, 95, 95}));
        pass();
    }
    ASSERT_EQ(game->view().state, GameState::LEVEL_COMPLETE);
    EXPECT_EQ(game->view().summary_lines, (std::vector<std::string>{"이번 단계 점수 3 / 6"})) << "the level's figures";
    EXPECT_EQ(game->view().total_score(), 9);
    EXPECT_EQ(game->view().total_trials(), 12);

    // Esc during a feedback clears its text along with the session.
    key(SDLK_SPACE);
    pass();
    click(option_centre(0));
    pass();
    ASSERT_EQ(game->view().state, GameState::FEEDBACK);
    key(SDLK_ESCAPE);
    pass();
    EXPECT_EQ(game->view().state, GameState::MENU);
    EXPECT_EQ(game->view().feedback_text, "");
    EXPECT_EQ(game->view().feedback_timer, 0);
}

TEST_F(SmallWindowPlay, ArrowsAndWheelActOnlyWhereTheyBelong)
{
    // The guide keeps an offset; the wheel elsewhere must not move it, nor arrows the focus.
    key(SDLK_i);
    wheel(-3);
    pass();
    ASSERT_EQ(game->view().license_scroll_offset, 3);
    key(SDLK_ESCAPE);
    pass();
    ASSERT_EQ(game->view().state, GameState::MENU);
    for (const SDL_Keycode arrow : {SDLK_RIGHT, SDLK_DOWN, SDLK_LEFT, SDLK_UP, SDLK_RIGHT}) {
        key(arrow);
    }
    wheel(2);
    pass();
    EXPECT_EQ(game->view().keyboard_focus_index, 0) << "arrows on the menu";
    EXPECT_EQ(game->view().license_scroll_offset, 3) << "the wheel on the menu";

    key(SDLK_SPACE);
    pass();
    wheel(2);
    key(SDLK_RIGHT);
    pass();
    EXPECT_EQ(game->view().license_scroll_offset, 3) << "the wheel during a question";
    EXPECT_EQ(game->view().keyboard_focus_index, 1) << "arrows move the ring while answering";
    click(option_centre(0));
    pass();
    EXPECT_EQ(game->view().keyboard_focus_index, 0) << "the ring moves to the option the click chose";
    key(SDLK_DOWN);
    wheel(1);
    pass();
    EXPECT_EQ(game->view().keyboard_focus_index, 0) << "arrows during the feedback";
    EXPECT_EQ(game->view().license_scroll_offset, 3) << "the wheel during the feedback";

    for (int f = 1; f < game->feedback_frames(); ++f) {
        pass();
    }
    for (const GameState still : {GameState::LEVEL_COMPLETE, GameState::GAME_COMPLETE}) {
        finish_level(still == GameState::GAME_COMPLETE);
        ASSERT_EQ(game->view().state, still);
        const int focus = game->view().keyboard_focus_index;
        key(SDLK_DOWN);
        wheel(-1);
        pass();
        EXPECT_EQ(game->view().keyboard_focus_index, focus) << "arrows on a completion screen";
        EXPECT_EQ(game->view().license_scroll_offset, 3) << "the wheel on a completion screen";
    }
}

TEST_F(SmallWindowPlay, EveryTextTheScreensAskForExists)
{
    // Each screen drawn as a player reaches it, on the desktop and in the browser's
    // recording: a key missing from the texts would be drawn as the bare key. The
    // least window, where the guide first says that more lies below.
    for (const bool browser : {false, true}) {
        game.reset();
        start(browser);
        const auto show = [this](SDL_Keycode code) {
            key(code);
            pass(true);
        };
        pass(true);
        show(SDLK_i);
        wheel(-100); // the guide's last page says nothing lies below
        pass(true);
        show(SDLK_ESCAPE);
        show(SDLK_r);
        show(SDLK_ESCAPE);
        show(SDLK_SPACE);
        answer(true);
        pass(true);
        answer(false);
        pass(true);
        finish_level(false);
        pass(true);
        finish_level(true);
        pass(true);
        ASSERT_EQ(game->view().state, GameState::GAME_COMPLETE);
        EXPECT_EQ(game->texts().keys_without_text(), (std::set<std::string, std::less<>>{}))
            << (browser ? "browser" : "desktop");
    }
}

TEST_F(Play, GameCompleteScreenGoesBackToTheMenuOnAnyPress)
{
    struct Case {
        const char* what;
        std::function<void()> press;
    };
    const std::vector<Case> cases{
        {"Space", [] { key(SDLK_SPACE); }},
        {"Return", [] { key(SDLK_RETURN); }},
        {"a click",
         [] {
             click({700, 450});
         }},
        {"a touch",
         [this] {
             touch({700, 450});
         }},
    };
    for (const Case& c : cases) {
        finish_level(true);
        ASSERT_EQ(game->view().state, GameState::GAME_COMPLETE) << c.what;
        c.press();
        pass();
        EXPECT_EQ(game->view().state, GameState::MENU) << c.what;
    }
    finish_level(true);
    key(SDLK_ESCAPE);
    key(SDLK_i);
    pass();
    EXPECT_EQ(game->view().state, GameState::GAME_COMPLETE) << "Esc and I do nothing there";
}

namespace {

// Counts the passes of the real loop and does what a test asks on a given pass.
class ScriptedPasses final : public FrameOverlay {
public:
    std::function<void(ChoiceGame&, int pass)> on_update;
    int updates = 0;
    int draws = 0;

    void before_update(ChoiceGame& game) override
    {
        // An event for every pass, as a player's input would bring: the loop
        // sleeps while nothing happens.
        SDL_Event next{};
        next.type = SDL_USEREVENT;
        SDL_PushEvent(&next);
        ++updates;
        if (on_update) {
            on_update(game, updates);
        }
    }
    void before_draw(ChoiceGame& /*game*/) override {}
    void after_draw(ChoiceGame& /*game*/) override { ++draws; }
};

} // namespace

TEST_F(Play, PassThatSeesTheCloseRequestStillUpdatesAndDraws)
{
    auto overlay = std::make_unique<ScriptedPasses>();
    ScriptedPasses& passes = *overlay;
    game->install_overlay(std::move(overlay));
    key(SDLK_SPACE);
    pass();
    click(option_centre(0));
    pass(true);
    ASSERT_EQ(game->view().state, GameState::FEEDBACK);
    const int timer = game->view().feedback_timer;
    passes.updates = 0;
    passes.draws = 0;
    close_window();
    game->run();
    EXPECT_EQ(passes.updates, 1) << "one pass, the one that saw the close request";
    EXPECT_EQ(passes.draws, 1) << "it still drew";
    EXPECT_EQ(game->view().feedback_timer, timer - 1) << "it still updated";
    EXPECT_EQ(csv(), HEADER + row("stopped", correct_index() == 0 ? 1 : 0, correct_index() == 0 ? 0 : 1));
}

TEST_F(Play, TheLoopRunsTheFeedbackOutWithNoInput)
{
    // The real loop sleeps while nothing moves; the feedback's passes must still
    // come one after another with no event to wake them.
    struct Watch final : FrameOverlay {
        int passes = 0;
        void before_update(ChoiceGame& /*game*/) override { ++passes; }
        void before_draw(ChoiceGame& /*game*/) override {}
        void after_draw(ChoiceGame& game) override
        {
            if (game.view().state == GameState::PLAYING) {
                SDL_Event quit{};
                quit.type = SDL_QUIT;
                SDL_PushEvent(&quit);
            }
        }
    };
    key(SDLK_SPACE);
    pass();
    click(option_centre(0));
    pass(true);
    ASSERT_EQ(game->view().state, GameState::FEEDBACK);
    auto watch = std::make_unique<Watch>();
    const Watch& seen = *watch;
    game->install_overlay(std::move(watch));
    // Should the loop sleep through the feedback, this wakes it and the test fails instead of hanging.
    std::atomic<bool> woken_by_test = false;
    const SDL_TimerID stop = SDL_AddTimer(
        20000,
        [](Uint32, void* woken) -> Uint32 {
            static_cast<std::atomic<bool>*>(woken)->store(true);
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
            return 0;
        },
        &woken_by_test);
    game->run();
    SDL_RemoveTimer(stop);
    EXPECT_FALSE(woken_by_test) << "the loop slept during the feedback";
    EXPECT_EQ(game->view().total_trials(), 1);
    EXPECT_GE(seen.passes, game->feedback_frames() - 1) << "a pass for every frame of the feedback";
}

TEST_F(Play, FailureInsideTheLoopStillWritesTheStoppedRow)
{
    struct Case {
        const char* what;
        int failing_pass;
        bool session_open;
    };
    for (const Case c : {Case{"a failure during a question", 3, true}, Case{"a failure on the menu", 1, false}}) {
        game.reset();
        fs::remove_all(logs);
        bool ran = false;
        play_until_closed([&] {
            start(false);
            auto overlay = std::make_unique<ScriptedPasses>();
            overlay->on_update = [&c, &ran](ChoiceGame& playing, int pass) {
                ran = true;
                if (pass == 2 && c.session_open) {
                    playing.apply(action::Start{});
                }
                if (pass == c.failing_pass) {
                    throw std::runtime_error("a fault in the frame loop");
                }
            };
            game->install_overlay(std::move(overlay));
            return std::move(game);
        });
        EXPECT_TRUE(ran) << c.what;
        EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0U) << c.what << ": the media layer is shut down";
        EXPECT_EQ(csv(), c.session_open ? HEADER + row("stopped", 0, 0) : "") << c.what;
        start(false); // the fixture's TearDown expects a game
    }
}

TEST_F(Play, ButtonEdgesAreExclusiveOnTheRightAndAtTheBottom)
{
    key(SDLK_SPACE);
    pass();
    const Rect first = game->view().option_rects.at(0);
    ASSERT_EQ(first, (Rect{160, 526, 548, 126}));
    // Just past the right edge (708) and the bottom edge (652): the gaps, no answer.
    click({708, 600});
    click({400, 652});
    pass();
    EXPECT_EQ(game->view().state, GameState::PLAYING);
    EXPECT_EQ(game->view().total_trials(), 0);
    // The last pixel column of the button is the button.
    click({707, 651});
    pass();
    EXPECT_EQ(game->view().state, GameState::FEEDBACK);
    EXPECT_EQ(game->view().total_trials(), 1);
    EXPECT_EQ(game->view().feedback_text, correct_index() == 0 ? "맞았습니다." : "문장을 한 번 더 읽어 보세요.");
}

TEST_F(Play, RecordsOpenFromTheMenuScrollAndLeaveWithoutTouchingTheLog)
{
    // The empty state first: the friendly lines, no charts.
    key(SDLK_r);
    pass(true);
    ASSERT_EQ(game->view().state, GameState::RECORDS);
    ASSERT_TRUE(game->view().records_layout.has_value());
    EXPECT_EQ(game->view().records_layout->texts.at(0).text, "아직 기록이 없습니다.");
    EXPECT_TRUE(game->view().records_layout->axes.empty() && game->view().records_layout->bars.empty());
    EXPECT_EQ(records_max_scroll(*game->view().records_layout), 0);
    key(SDLK_ESCAPE);
    pass();
    EXPECT_EQ(game->view().state, GameState::MENU);
    EXPECT_FALSE(fs::exists(logs / "orvanta_61_word_completion_sessions.csv")) << "reading creates no log";

    fs::create_directories(logs);
    std::string log = HEADER;
    for (int i = 0; i < 12; ++i) {
        log += row(i % 4 == 0 ? "completed" : "stopped", 10 + i, 2);
    }
    log += "not,a,row\r\n";
    std::ofstream(logs / "orvanta_61_word_completion_sessions.csv", std::ios::binary) << log;

    click(records_button_rect(game->screen_sizes().width).center());
    pass(true);
    ASSERT_EQ(game->view().state, GameState::RECORDS) << "the menu's button opens the records, not a game";
    const RecordsLayout& layout = *game->view().records_layout;
    EXPECT_EQ(layout.texts.at(0).text, "모두 12번 했고, 끝까지 마친 게임은 3번입니다.");
    EXPECT_EQ(layout.texts.at(2).text, "읽을 수 없는 줄 1개는 뺐습니다.");
    EXPECT_EQ(layout.dots.size(), 12U);
    const int most = records_max_scroll(layout);
    ASSERT_GT(most, 0) << "ten recent sessions under two charts need scrolling";

    key(SDLK_DOWN);
    wheel(-1);
    pass(true);
    EXPECT_EQ(game->view().records_scroll_offset, 2 * RECORDS_SCROLL_STEP);
    key(SDLK_UP);
    pass(true);
    EXPECT_EQ(game->view().records_scroll_offset, RECORDS_SCROLL_STEP);
    for (int i = 0; i < 100; ++i) {
        key(SDLK_PAGEDOWN);
    }
    pass(true);
    EXPECT_EQ(game->view().records_scroll_offset, most) << "the last line stops at the bottom of the band";
    for (int i = 0; i < 100; ++i) {
        wheel(3);
    }
    pass(true);
    EXPECT_EQ(game->view().records_scroll_offset, 0);
    key(SDLK_SPACE);
    key(SDLK_r);
    pass();
    EXPECT_EQ(game->view().state, GameState::RECORDS) << "Space and R do nothing here";

    touch({700, 400});
    pass();
    EXPECT_EQ(game->view().state, GameState::MENU) << "a tap leaves, as on the guide";
    EXPECT_EQ(csv(), log) << "viewing the records never changes the log";

    click({700, 400});
    pass();
    EXPECT_EQ(game->view().state, GameState::PLAYING) << "elsewhere on the menu a press still starts a game";
    key(SDLK_r);
    pass();
    EXPECT_EQ(game->view().state, GameState::PLAYING) << "R only works on the menu";
}

namespace {

TEST(SettingsFile, KeepsWhatItCanReadAndDropsTheRest)
{
    struct Case {
        std::string_view text;
        bool high_contrast;
        bool system_default = false; // the system asks for more contrast
    };
    const Case cases[] = {
        {"", false},
        {"high_contrast=1\n", true},
        {"high_contrast=1\r\n", true},                           // re-saved by a Windows editor
        {"\xEF\xBB\xBFhigh_contrast=1\r\n", true},               // ... with a byte-order mark
        {"try_again=0\rhigh_contrast=1\rweekly_goal=0\r", true}, // CR alone ends a line
        {"high_contrast=0\n", false},
        {"high_contrast=2\n", false},        // not a value we write
        {"high_contrast\n", false},          // cut off
        {"colour=1\nhigh_contrast=1", true}, // an unknown line, and no line end
        {std::string_view("\0\xff\xfe=1\n", 6), false},
        // Nothing chosen yet, or the choice lost: the system's wish holds.
        {"", true, true},
        {"high_contrast\n", true, true},
        // Chosen here: the choice holds over the system's wish.
        {"high_contrast=0\n", false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse_settings(c.text, GameSettings{c.system_default}).high_contrast, c.high_contrast)
            << c.text << " over " << c.system_default;
    }
    for (const bool on : {false, true}) {
        for (const GameSettings settings :
             {GameSettings{on, false, false}, GameSettings{on, true, false}, GameSettings{on, false, true}}) {
            EXPECT_EQ(parse_settings(settings_text(settings)), settings);
        }
    }
    EXPECT_TRUE(parse_settings("try_again=1\n").try_again);
    EXPECT_FALSE(parse_settings("try_again=1\n").high_contrast) << "each line for itself";
    EXPECT_TRUE(parse_settings("review_missed=1\n").review_missed);
    EXPECT_EQ(settings_text(GameSettings{true}),
              "high_contrast=1\ntry_again=0\nreview_missed=0\nwide_bank=0\nweekly_goal=0\n");
}

} // namespace

TEST(ReviewBookFile, KeepsEveryWholeLineAndPassesOverTheRest)
{
    const std::string whole = "missed=3,사과\nmissed=20,할머니\nsession=2025-03-14T09:05:02,6,1\n";
    const ReviewBook book = parse_review_book(whole);
    EXPECT_EQ(book.missed, (std::vector<MissedWord>{{"사과", 2}, {"할머니", 19}}));
    EXPECT_EQ(book.tallies.size(), 1U);
    EXPECT_EQ(review_book_text(book), whole);
    // Each damaged line is dropped alone: the good line after it stays.
    const char* const damaged[] = {
        "missed=0,사과",
        "missed=21,사과",
        "missed=3,",
        "missed=3",
        "missed=x,사과",
        "missed=3,\xff\xfe",
        "missed=3,a\x01",
        "session=2025-03-14T09:05:02,1",
        "session=2025-02-30T09:05:02,1,1",
        "session=2025-03-14T09:05:02,1,2",
        "session=2025-03-14T09:05:02,-1,0",
        "\x00\x01garbage",
        "missed=3,사과,",
    };
    for (const char* line : damaged) {
        const ReviewBook read = parse_review_book(std::string(line) + "\r\nmissed=1,기차\r\n");
        EXPECT_EQ(read.missed, (std::vector<MissedWord>{{"기차", 0}})) << line;
        EXPECT_TRUE(read.tallies.empty()) << line;
    }
    // A word missed twice is kept once, at the end of the line; six at most open a session.
    ReviewBook many;
    for (int i = 0; i < 8; ++i) {
        many.note_missed("낱말" + std::to_string(i), 0);
    }
    many.note_missed("낱말0", 4);
    EXPECT_EQ(many.missed.back(), (MissedWord{"낱말0", 4}));
    EXPECT_EQ(many.warm_up().size(), WARM_UP_QUESTIONS);
    EXPECT_EQ(many.warm_up().front().word, "낱말1");
}

TEST_F(Play, SettingsOpenFromTheMenuToggleByEveryInputAndOutliveARestart)
{
    const fs::path file = logs / "orvanta_61_word_completion_settings.txt";
    const int w = game->screen_sizes().width;
    const int h = game->screen_sizes().height;
    key(SDLK_s);
    pass(true);
    ASSERT_EQ(game->view().state, GameState::SETTINGS);
    const SettingsScreen screen(w, h);
    const Rect toggle = screen.toggle_rects().at(0);

    // A tap on the toggle turns it on; the settings screen shows it; the file keeps it.
    touch(toggle.center());
    pass(true);
    EXPECT_TRUE(game->view().settings.high_contrast);
    EXPECT_EQ(read_whole_file(file), "high_contrast=1\ntry_again=0\nreview_missed=0\nwide_bank=0\nweekly_goal=0\n");
    // Space on the focused toggle turns it off again, a click on it back on.
    key(SDLK_SPACE);
    pass(true);
    EXPECT_FALSE(game->view().settings.high_contrast);
    click(toggle.center());
    pass(true);
    EXPECT_TRUE(game->view().settings.high_contrast);
    // Down reaches the way back; Space there goes to the menu, as Esc does.
    for (int row = 0; row < game->view().setting_row_count(); ++row) {
        key(SDLK_DOWN);
    }
    key(SDLK_SPACE);
    pass(true);
    EXPECT_EQ(game->view().state, GameState::MENU);
    EXPECT_EQ(pixel_at(game->surface(), 2, 2), (Color{255, 255, 255})) << "the menu in high contrast";
    click(settings_button_rect(w, h).center());
    pass();
    ASSERT_EQ(game->view().state, GameState::SETTINGS) << "the menu's button opens the settings, not a game";
    click(screen.back_rect().center());
    pass();
    EXPECT_EQ(game->view().state, GameState::MENU);
    EXPECT_FALSE(fs::exists(logs / "orvanta_61_word_completion_sessions.csv")) << "no game was started";

    // A restart keeps them, and a game played in high contrast writes the same row.
    game.reset();
    start(false, true);
    EXPECT_TRUE(game->view().settings.high_contrast);
    key(SDLK_SPACE);
    pass(true);
    key(SDLK_ESCAPE);
    pass(true);
    const std::string rows = csv();
    EXPECT_EQ(rows.substr(0, HEADER.size()), HEADER);
    EXPECT_NE(rows.find(",stopped,"), std::string::npos);

    // A damaged file gives the defaults, and nothing else is lost.
    std::ofstream(file, std::ios::binary) << std::string("\xff\x00garbage", 9);
    game.reset();
    start(false, true);
    EXPECT_FALSE(game->view().settings.high_contrast);
    EXPECT_EQ(csv(), rows) << "the log is untouched";
}

TEST_F(Play, TryAgainRulesOutAWrongOptionThenShowsTheAnswerAndCountsEveryTry)
{
    game->apply(action::UseSettings{GameSettings{.try_again = true}});
    // Feedback passes until the game shows a question again (or leaves the question).
    const auto after_feedback = [this] {
        int passes = 0;
        while (game->view().state == GameState::FEEDBACK && passes < 1000) {
            pass();
            ++passes;
        }
        return passes;
    };
    key(SDLK_SPACE);
    pass(true);
    int right = correct_index();
    const int first_wrong = (right + 1) % 4;

    // A wrong first try: the same question again, that option ruled out.
    click(option_centre(first_wrong));
    pass(true);
    ASSERT_EQ(game->view().state, GameState::FEEDBACK);
    EXPECT_EQ(game->view().feedback_text, "한 번 더 골라 보세요.");
    after_feedback();
    ASSERT_EQ(game->view().state, GameState::PLAYING);
    EXPECT_EQ(game->game_flow().level_info().question, 1) << "the same question";
    EXPECT_EQ(game->view().ruled_out, std::vector<int>{first_wrong});
    EXPECT_NE(game->view().keyboard_focus_index, first_wrong) << "the ring leaves the option ruled out";
    click(option_centre(first_wrong));
    pass();
    EXPECT_EQ(game->view().state, GameState::PLAYING) << "an option ruled out cannot be chosen again";
    for (const SDL_Keycode move : {SDLK_RIGHT, SDLK_DOWN, SDLK_LEFT, SDLK_UP, SDLK_RIGHT, SDLK_RIGHT}) {
        key(move);
        pass();
        EXPECT_NE(game->view().keyboard_focus_index, first_wrong) << "the arrows pass it by";
    }
    // Right at the second try: no score, on to the next question.
    click(option_centre(right));
    pass(true);
    EXPECT_EQ(game->view().feedback_text, "맞았습니다.");
    after_feedback();
    EXPECT_EQ(game->game_flow().level_info().question, 2);
    EXPECT_TRUE(game->view().ruled_out.empty());
    EXPECT_EQ(game->view().game_answers, (AnswerCount{0, 1, 0}));

    // Wrong twice: the answer is shown, for twice as long as a feedback.
    right = correct_index();
    click(option_centre((right + 1) % 4));
    pass();
    after_feedback();
    click(option_centre((right + 2) % 4));
    pass(true);
    EXPECT_TRUE(game->view().answer_shown);
    EXPECT_EQ(game->view().feedback_text, "정답을 확인해 보세요.");
    EXPECT_EQ(after_feedback(), 2 * game->feedback_frames() - 1);
    EXPECT_EQ(game->game_flow().level_info().question, 3);
    EXPECT_FALSE(game->view().answer_shown);

    // Right at once, as ever; then the session ends.
    click(option_centre(correct_index()));
    pass();
    after_feedback();
    EXPECT_EQ(game->view().game_answers, (AnswerCount{1, 3, 1}));
    EXPECT_EQ(game->game_flow().level_info().score, 1) << "the level's score counts first tries";
    key(SDLK_ESCAPE);
    pass();
    // correct (first tries), wrong (every wrong try), hints (answers shown), restarts, score.
    EXPECT_EQ(read_whole_file(logs / "orvanta_61_word_completion_sessions.csv"),
              HEADER + "orvanta_61_word_completion,stopped,2025-03-14T09:05:02,2025-03-14T09:31:47,1605,ko,0,1,3,1,0,"
                       "1\r\n");
}

#ifndef _WIN32
TEST_F(Play, ACrashAfterAnAnswerShownLeavesAJournalWhoseRowKeepsTheHint)
{
    game->apply(action::UseSettings{GameSettings{.try_again = true}});
    key(SDLK_SPACE);
    pass();
    const int right = correct_index();
    for (const int wrong : {(right + 1) % 4, (right + 2) % 4}) {
        click(option_centre(wrong));
        pass();
        while (game->view().state == GameState::FEEDBACK && game->view().retrying) {
            pass();
        }
    }
    ASSERT_TRUE(game->view().answer_shown);
    crash_and_start_again();
    // Two wrong tries and the answer shown: the row the next start writes says so.
    const std::string log = read_whole_file(logs / "orvanta_61_word_completion_sessions.csv");
    EXPECT_NE(log.find(",ko,0,0,2,1,0,0\r\n"), std::string::npos) << log;
}
#endif

namespace {

const std::string REVIEW_BOOK = "orvanta_61_word_completion_review.txt";

} // namespace

TEST_F(Play, MissedWordsComeBackAfterTheLevelAndOpenTheNextSessionAndTheRecordsCountThem)
{
    // On through the settings screen, its third toggle.
    key(SDLK_s);
    key(SDLK_DOWN);
    key(SDLK_DOWN);
    key(SDLK_SPACE);
    key(SDLK_ESCAPE);
    pass();
    ASSERT_TRUE(game->view().settings.review_missed);
    key(SDLK_SPACE);
    pass();
    std::vector<Trial> missed;
    for (int question = 0; question < TRIALS_PER_LEVEL; ++question) {
        missed.push_back(*game->game_flow().current_trial());
        answer(false);
        pass();
    }
    // Each comes back once, in the order missed, the same options in a new order.
    for (std::size_t i = 0; i < missed.size(); ++i) {
        ASSERT_EQ(game->view().state, GameState::PLAYING);
        const Trial& again = *game->game_flow().current_trial();
        EXPECT_TRUE(again.comeback);
        EXPECT_EQ(again.prompt, missed[i].prompt);
        EXPECT_NE(again.options, missed[i].options);
        EXPECT_TRUE(std::is_permutation(again.options.begin(), again.options.end(), missed[i].options.begin()));
        EXPECT_EQ(game->game_flow().level_info(), (LevelInfo{1, 7 + static_cast<int>(i), 12, 0}));
        answer(i == 0); // right once, missed again five times
        pass();
    }
    ASSERT_EQ(game->view().state, GameState::LEVEL_COMPLETE);
    EXPECT_EQ(game->view().summary_lines,
              (std::vector<std::string>{"이번 단계 점수 0 / 6", "다시 본 문제 6개 중 1개를 맞혔습니다."}));
    key(SDLK_RETURN);
    pass();
    EXPECT_EQ(game->game_flow().level_info(), (LevelInfo{2, 1, 6, 0}));
    key(SDLK_ESCAPE);
    pass();
    // Counted like every answer.
    EXPECT_EQ(csv(), HEADER + row("stopped", 1, 11));
    std::string book;
    for (std::size_t i = 1; i < missed.size(); ++i) {
        book += "missed=1," + missed[i].answer + "\n";
    }
    EXPECT_EQ(read_whole_file(logs / REVIEW_BOOK), book + "session=2025-03-14T09:05:02,6,1\n");
    RecordsSummary summary = game->game_flow().records_summary();
    EXPECT_EQ(summary.highest_level, 1) << "twelve answers, but one level's own six";
    EXPECT_EQ(records_overview(summary).back(), "틀렸다가 다시 본 문제 6개 중 1개를 맞혔습니다.");

    // After a restart the words still missed open the next session, before its first level.
    game.reset();
    start(false, true);
    ASSERT_TRUE(game->view().settings.review_missed);
    key(SDLK_SPACE);
    pass();
    for (std::size_t i = 1; i < missed.size(); ++i) {
        const LevelInfo info = game->game_flow().level_info();
        EXPECT_TRUE(info.warm_up);
        EXPECT_EQ(info.question, static_cast<int>(i));
        EXPECT_EQ(info.total_questions, 5);
        // The top bar counts the warm-up's right answers: none for the first, then one each.
        EXPECT_EQ(info.score, std::max(0, static_cast<int>(i) - 2)) << "question " << i;
        EXPECT_EQ(game->game_flow().current_trial()->answer, missed[i].answer);
        answer(i != 1); // the first of them missed once more
        pass();
    }
    EXPECT_EQ(game->game_flow().level_info(), (LevelInfo{1, 1, 6, 0}));
    EXPECT_FALSE(game->game_flow().current_trial()->comeback);
    key(SDLK_ESCAPE);
    pass();
    EXPECT_EQ(csv(),
              HEADER + row("stopped", 1, 11) +
                  "orvanta_61_word_completion,stopped,2025-03-14T09:31:47,2025-03-14T09:31:47,0,ko,0,4,1,0,0,4\r\n");
    EXPECT_EQ(read_whole_file(logs / REVIEW_BOOK), "missed=1," + missed[1].answer +
                                                       "\nsession=2025-03-14T09:05:02,6,1\n"
                                                       "session=2025-03-14T09:31:47,5,4\n");
    summary = game->game_flow().records_summary();
    EXPECT_EQ(summary.came_back, 11);
    EXPECT_EQ(summary.right_again, 5);
    EXPECT_EQ(summary.recent.front().levels_cleared, 0) << "a warm-up is no level";
}

TEST_F(Play, AWordMissedAgainInTheWarmUpKeepsTheLevelItWasFirstMissedAt)
{
    game->apply(action::UseSettings{GameSettings{.review_missed = true}});
    key(SDLK_SPACE);
    pass();
    const std::string word = game->game_flow().current_trial()->answer;
    for (int question = 0; question <= TRIALS_PER_LEVEL; ++question) {
        answer(question % TRIALS_PER_LEVEL != 0); // the first question, and its comeback, missed
        pass();
    }
    ASSERT_EQ(game->view().state, GameState::LEVEL_COMPLETE);
    key(SDLK_RETURN);
    pass();
    ASSERT_EQ(game->game_flow().level_info().level, 2);
    key(SDLK_ESCAPE);
    pass();
    EXPECT_EQ(read_whole_file(logs / REVIEW_BOOK).substr(0, 10 + word.size()), "missed=1," + word + "\n");

    // The next session, begun where the last one left off in level 2, misses it once more.
    key(SDLK_SPACE);
    pass();
    ASSERT_TRUE(game->game_flow().level_info().warm_up);
    ASSERT_EQ(game->game_flow().current_trial()->answer, word);
    answer(false);
    pass();
    EXPECT_EQ(read_whole_file(logs / REVIEW_BOOK).substr(0, 10 + word.size()), "missed=1," + word + "\n");
}

#ifndef _WIN32
TEST_F(Play, ACrashAmongTheComebacksLosesNeitherTheRowNorTheWordsStillMissed)
{
    game->apply(action::UseSettings{GameSettings{.review_missed = true}});
    key(SDLK_SPACE);
    pass();
    for (int question = 0; question < TRIALS_PER_LEVEL; ++question) {
        answer(question >= 2); // two missed
        pass();
    }
    ASSERT_TRUE(game->game_flow().current_trial()->comeback);
    const std::string first_back = game->game_flow().current_trial()->answer;
    answer(true);
    pass();
    crash_and_start_again();
    EXPECT_NE(csv().find(",ko,0,5,2,0,0,5\r\n"), std::string::npos) << csv();
    const RecordsSummary summary = game->game_flow().records_summary();
    EXPECT_EQ(summary.came_back, 1);
    EXPECT_EQ(summary.right_again, 1);
    EXPECT_EQ(summary.highest_level, 1);
    // The word not yet seen again opens the next session.
    key(SDLK_SPACE);
    pass();
    EXPECT_TRUE(game->game_flow().level_info().warm_up);
    EXPECT_EQ(game->game_flow().level_info().total_questions, 1);
    EXPECT_NE(game->game_flow().current_trial()->answer, first_back);
}
#endif

TEST_F(Play, CopiesLeftBetweenTheirWriteAndRenameGoAtTheNextStart)
{
    // A kill between the write of a file's new copy and its rename leaves the
    // copy; the file itself is whole, and is what the next start reads.
    fs::create_directories(logs);
    const fs::path settings = logs / "orvanta_61_word_completion_settings.txt";
    const fs::path review = logs / "orvanta_61_word_completion_review.txt";
    std::ofstream(settings, std::ios::binary) << "high_contrast=1\n";
    std::ofstream(fs::path(settings).concat(".new"), std::ios::binary) << "high_contra";
    std::ofstream(fs::path(review).concat(".new"), std::ios::binary) << "missed=";
    game.reset();
    start(false, true);
    pass(true);
    EXPECT_TRUE(game->view().settings.high_contrast);
    EXPECT_FALSE(fs::exists(fs::path(settings).concat(".new")));
    EXPECT_TRUE(fs::exists(fs::path(review).concat(".new"))) << "no whole file beside it: kept for a carer to see";
}

TEST_F(Play, ManySentencesAreTurnedOnInTheSettingsAndTheNextSessionAsksSentencesNotMetBefore)
{
    const fs::path seen = logs / "orvanta_61_word_completion_seen.txt";
    // The fourth row, by the keyboard; Esc back to the menu.
    key(SDLK_s);
    for (int row = 0; row < 3; ++row) {
        key(SDLK_DOWN);
    }
    key(SDLK_SPACE);
    key(SDLK_ESCAPE);
    pass(true);
    ASSERT_TRUE(game->view().settings.wide_bank);
    ASSERT_EQ(game->view().state, GameState::MENU);

    const auto play_first_level = [this] {
        std::vector<std::string> asked;
        key(SDLK_SPACE);
        pass(true);
        for (int question = 0; question < TRIALS_PER_LEVEL; ++question) {
            asked.push_back(game->game_flow().current_trial()->prompt);
            answer(true);
            pass(true);
        }
        EXPECT_EQ(game->view().state, GameState::LEVEL_COMPLETE);
        key(SDLK_ESCAPE);
        pass(true);
        return asked;
    };
    const std::vector<std::string> first = play_first_level();
    const auto from_large_bank = [](const std::string& prompt) {
        return std::any_of(
            large_bank().sentences.begin(), large_bank().sentences.end(), [&](const BankSentence& entry) {
                std::string text(entry.sentence);
                const int hidden = static_cast<int>(code_point_count(entry.word)) - 1;
                return text.replace(text.find(SLOT), SLOT.size(), LevelManager::_mask(entry.word, hidden)) == prompt;
            });
    };
    for (const std::string& prompt : first) {
        EXPECT_TRUE(from_large_bank(prompt)) << prompt;
    }
    const std::string kept = read_whole_file(seen);
    EXPECT_EQ(std::count(kept.begin(), kept.end(), '\n'), 6) << kept;
    EXPECT_NE(read_whole_file(logs / "orvanta_61_word_completion_settings.txt").find("wide_bank=1\n"),
              std::string::npos);

    game.reset();
    start(false, true);
    pass(true);
    EXPECT_EQ(game->view().sentence_history.keys().size(), 6U);
    for (const std::string& prompt : play_first_level()) {
        EXPECT_EQ(std::count(first.begin(), first.end(), prompt), 0) << "met in the last session: " << prompt;
    }
}

TEST_F(Play, AWeeklyGoalStepsOnTheSettingsScreenAndShowsThisWeekOnTheMenuAndInTheRecords)
{
    // Rows of this week, as the game writes them: 25 minutes each, from today on.
    const auto today = std::chrono::floor<days>(local_clock_now());
    const auto add_row = [this, today](int number) {
        const LocalTime start = today + hours(0) + minutes(number);
        fs::create_directories(logs);
        std::ofstream log(logs / "orvanta_61_word_completion_sessions.csv", std::ios::binary | std::ios::app);
        if (number == 0) {
            log << HEADER;
        }
        log << format_session_row("orvanta_61_word_completion", "stopped", start, start + minutes(25), "ko",
                                  {{"correct_actions", 3}, {"wrong_actions", 3}, {"score", 3}})
            << "\r\n";
    };
    add_row(0);
    game.reset();
    start(false, true);
    pass(true);
    // Between the subtitle and the prompt to start: nothing, until there is a goal.
    const Rect line_band{0, 236, game->screen_sizes().width, 60};
    EXPECT_FALSE(ink_box(game->surface(), COLORS.BLACK, line_band).has_value());
    EXPECT_TRUE(game->view().week_line.empty()) << "no goal, no line";

    // The fifth row: each tap or Space steps it on.
    key(SDLK_s);
    for (int row = 0; row < 4; ++row) {
        key(SDLK_DOWN);
    }
    key(SDLK_SPACE);
    pass(true);
    EXPECT_EQ(game->view().settings.weekly_goal, 30);
    click(SettingsScreen(game->screen_sizes().width, game->screen_sizes().height)
              .toggle_rects(game->view().setting_row_count())
              .at(4)
              .center());
    pass(true);
    EXPECT_EQ(game->view().settings.weekly_goal, 60);
    key(SDLK_ESCAPE);
    pass(true);
    EXPECT_EQ(read_whole_file(logs / "orvanta_61_word_completion_settings.txt"),
              "high_contrast=0\ntry_again=0\nreview_missed=0\nwide_bank=0\nweekly_goal=60\n");
    EXPECT_EQ(game->view().week_line, "이번 주 연습 25분 / 목표 60분");
    const std::optional<Rect> drawn = ink_box(game->surface(), COLORS.BLACK, line_band);
    ASSERT_TRUE(drawn.has_value()) << "the menu draws the line";
    EXPECT_GT(drawn->w, 300);
    EXPECT_TRUE(inside(*drawn, {40, line_band.y + 2, line_band.w - 80, line_band.h - 4})) << "whole, in its band";

    // Rows that reach the log from elsewhere (journals recovered) count once it says so.
    add_row(30);
    game->apply(action::LogChanged{});
    EXPECT_EQ(game->view().week_line, "이번 주 연습 50분 / 목표 60분");
    add_row(60);
    game.reset();
    start(false, true);
    EXPECT_EQ(game->view().week_line, "이번 주 연습 75분 / 목표 60분 달성!") << "kept across a restart";

    key(SDLK_r);
    pass(true);
    ASSERT_TRUE(game->view().records_layout.has_value());
    const RecordsLayout& layout = *game->view().records_layout;
    EXPECT_TRUE(std::any_of(layout.texts.begin(), layout.texts.end(), [](const RecordsText& text) {
        return text.text == "이번 주 연습 75분 / 목표 60분 달성!";
    }));
    ASSERT_FALSE(layout.goal_dashes.empty());
    ASSERT_FALSE(layout.bars.empty());
    // This week's bar (the last) passes the goal's line: 75 of 60 minutes.
    const Rect& this_week = layout.bars.back();
    const int goal_y = layout.goal_dashes.front().center().y;
    EXPECT_LT(this_week.y, goal_y);
    EXPECT_NEAR(static_cast<double>(this_week.bottom() - goal_y) / this_week.h, 60.0 / 75.0, 0.02);
}

namespace {

void type_text(Uint32 type, const std::string& letters)
{
    SDL_Event event{};
    event.type = type;
    char* into = type == SDL_TEXTINPUT ? event.text.text : event.edit.text;
    std::copy(letters.begin(), letters.end(), into);
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

} // namespace

#ifndef _WIN32
TEST_F(Play, TwoPlayersOnOneDeviceNeverMixTheirRowsJournalsSettingsOrRecords)
{
    const int w = game->screen_sizes().width;
    const int h = game->screen_sizes().height;
    const fs::path first = logs / "players" / "1";
    const fs::path second = logs / "players" / "2";
    const std::string log_name = "orvanta_61_word_completion_sessions.csv";
    const PlayersScreen players_screen(w, h);
    const NameScreen name_screen(w, h);
    const auto item_centre = [&](PlayersItem::Kind kind, int id = UNNAMED_PLAYER) {
        const std::vector<PlayersItem> items = players_screen_items(game->view().players);
        const auto at = std::find_if(items.begin(), items.end(), [&](const PlayersItem& item) {
            return item.kind == kind && (kind != PlayersItem::Kind::player || item.id == id);
        });
        return players_screen.item_rects(game->view().players)
            .at(static_cast<std::size_t>(at - items.begin()))
            .center();
    };

    // The settings' last row opens the players; "새 사람" the name, typed
    // through an input method: a syllable in the making, then the syllables.
    key(SDLK_s);
    pass(true);
    const std::vector<Rect> rows = SettingsScreen(w, h).toggle_rects(game->view().setting_row_count());
    touch(rows.back().center());
    pass(true);
    ASSERT_EQ(game->view().state, GameState::PLAYERS);
    touch(item_centre(PlayersItem::Kind::add));
    pass(true);
    ASSERT_EQ(game->view().state, GameState::NAME_ENTRY);
    type_text(SDL_TEXTEDITING, "ㅅ");
    pass(true);
    EXPECT_EQ(game->view().name_composing, "ㅅ");
    type_text(SDL_TEXTINPUT, "순자");
    key(SDLK_s); // a letter key is a letter here, not the settings' key
    pass(true);
    EXPECT_EQ(game->view().name_draft, "순자");
    EXPECT_TRUE(game->view().name_composing.empty());
    key(SDLK_RETURN);
    pass(true);
    ASSERT_EQ(game->view().state, GameState::PLAYERS);
    EXPECT_EQ(game->view().players.current, 1) << "the player added is the one chosen";

    // A second, picked from the labels by one who cannot type; a name on the menu already is refused.
    touch(item_centre(PlayersItem::Kind::add));
    pass(true);
    touch(name_screen.label_rects().at(0).center());
    touch(name_screen.confirm_rect().center());
    pass(true);
    EXPECT_EQ(game->view().players.current, 2);
    touch(item_centre(PlayersItem::Kind::add));
    type_text(SDL_TEXTINPUT, "할머니");
    key(SDLK_RETURN);
    pass(true);
    EXPECT_EQ(game->view().state, GameState::NAME_ENTRY);
    EXPECT_EQ(game->view().name_problem, "name_taken");
    key(SDLK_ESCAPE);
    pass(true);
    EXPECT_EQ(game->view().state, GameState::PLAYERS);
    EXPECT_EQ(read_whole_file(logs / "orvanta_61_word_completion_players.txt"),
              "current=2\nplayer=1,순자\nplayer=2,할머니\n");

    // 할머니 plays in high contrast; her settings are hers alone.
    key(SDLK_ESCAPE);
    pass(true);
    ASSERT_EQ(game->view().state, GameState::SETTINGS);
    touch(rows.front().center());
    key(SDLK_ESCAPE);
    pass(true);
    ASSERT_EQ(game->view().state, GameState::MENU);
    EXPECT_EQ(read_whole_file(second / "orvanta_61_word_completion_settings.txt"),
              "high_contrast=1\ntry_again=0\nreview_missed=0\nwide_bank=0\nweekly_goal=0\n");
    EXPECT_FALSE(fs::exists(logs / "orvanta_61_word_completion_settings.txt"));

    // The menu shows every name and "새 사람"; a tap beside them starts her game.
    const std::vector<PlayersItem> menu_items = menu_player_items(game->view().players);
    ASSERT_EQ(menu_items.size(), 4U);
    const std::vector<Rect> names = menu_player_rects(w, h, 4);
    touch({w / 2, h - 170});
    pass(true);
    ASSERT_EQ(game->view().state, GameState::PLAYING);
    answer(true);
    pass();
    key(SDLK_ESCAPE);
    pass(true);
    ASSERT_TRUE(fs::exists(second / log_name));
    EXPECT_FALSE(fs::exists(logs / log_name)) << "the unnamed player's log has no row of hers";

    // A tap on 순자's name chooses her: her own settings, and her game crashes.
    touch(names.at(1).center());
    pass(true);
    EXPECT_EQ(game->view().state, GameState::MENU);
    EXPECT_EQ(game->view().players.current, 1);
    EXPECT_FALSE(game->view().settings.high_contrast);
    key(SDLK_SPACE);
    pass(true);
    answer(false);
    crash_and_start_again("players/1");

    // The restart is hers, with her row from the journal; nothing went anywhere else.
    EXPECT_EQ(game->view().players.current, 1);
    // Her session began at the clock's second reading, and ends at her answer.
    EXPECT_EQ(read_whole_file(first / log_name),
              HEADER +
                  "orvanta_61_word_completion,stopped,2025-03-14T09:31:47,2025-03-14T09:31:47,0,ko,0,0,1,0,0,0\r\n");
    EXPECT_EQ(read_whole_file(second / log_name), HEADER + row("stopped", 1, 0));
    EXPECT_FALSE(fs::exists(logs / log_name));
    RecordsSummary records = game->game_flow().records_summary();
    EXPECT_EQ(records.sessions, 1);
    EXPECT_EQ(records.recent.at(0).wrong, 1);
    // Right chooses the next player: 할머니, her settings and her records.
    key(SDLK_RIGHT);
    pass(true);
    EXPECT_EQ(game->view().players.current, 2);
    EXPECT_TRUE(game->view().settings.high_contrast);
    records = game->game_flow().records_summary();
    EXPECT_EQ(records.sessions, 1);
    EXPECT_EQ(records.recent.at(0).correct, 1);
    key(SDLK_r);
    pass(true);
    ASSERT_TRUE(game->view().records_layout.has_value());
    EXPECT_EQ(game->view().records_layout->title, "할머니의 기록") << "the records say whose they are";
    key(SDLK_ESCAPE);
    key(SDLK_RIGHT);
    pass(true);
    EXPECT_EQ(game->view().players.current, UNNAMED_PLAYER);
    EXPECT_EQ(game->game_flow().records_summary().sessions, 0);
}
#endif

TEST_F(Play, ACutShortSessionOfSomeoneNotPlayingNowGoesIntoTheirOwnLogAtStartUp)
{
    // Three people: 순자 plays now; 영호's session and the unnamed player's
    // were cut short, and 말순, taken off the menu, had one cut short too.
    fs::create_directories(logs);
    std::ofstream(logs / "orvanta_61_word_completion_players.txt", std::ios::binary)
        << "current=1\nplayer=1,순자\nplayer=2,영호\nremoved=3,말순\n";
    const LocalTime started = local_days(year{2026} / 12 / 18) + hours(10);
    const auto leave_journal = [&](const fs::path& folder, int minutes_in) {
        fs::create_directories(folder);
        std::ofstream(folder / ("orvanta_61_word_completion_open_session.1." + std::to_string(minutes_in) + ".journal"),
                      std::ios::binary)
            << encode_journal({"orvanta_61_word_completion",
                               started,
                               started + minutes(minutes_in),
                               "ko",
                               {{"correct_actions", minutes_in}, {"score", minutes_in}}});
    };
    const auto has_journal = [](const fs::path& folder) {
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            if (entry.path().extension() == ".journal") {
                return true;
            }
        }
        return false;
    };
    leave_journal(logs / "players" / "2", 3);
    leave_journal(logs / "players" / "3", 4);
    leave_journal(logs, 5);
    game.reset();
    start(false, true);
    pass(true);
    ASSERT_EQ(game->view().players.current, 1);
    for (const auto& [folder, answers] :
         {std::pair{logs / "players" / "2", 3}, std::pair{logs / "players" / "3", 4}, std::pair{logs, 5}}) {
        const std::string log = read_whole_file(folder / "orvanta_61_word_completion_sessions.csv");
        EXPECT_NE(log.find(",stopped,2026-12-18T10:00:00,"), std::string::npos) << folder << "\n" << log;
        EXPECT_NE(log.find(",ko,0," + std::to_string(answers) + ",0,0,0," + std::to_string(answers) + "\r\n"),
                  std::string::npos)
            << log;
        EXPECT_FALSE(has_journal(folder)) << "its journal is settled";
    }
    EXPECT_FALSE(fs::exists(logs / "players" / "1" / "orvanta_61_word_completion_sessions.csv"));
}

TEST_F(Play, APlayerAddedWhileAnotherCopyAddedOneGetsAnIdOfTheirOwnAndTheirOwnLog)
{
    const PlayersScreen players_screen(game->screen_sizes().width, game->screen_sizes().height);
    open_players_screen();
    ASSERT_EQ(game->view().state, GameState::PLAYERS);
    // Meanwhile another copy of the game, on the same folder, added 순자 as player 1.
    fs::create_directories(logs);
    std::ofstream(logs / "orvanta_61_word_completion_players.txt", std::ios::binary) << "current=1\nplayer=1,순자\n";
    click(players_screen.item_rects(game->view().players).at(1).center()); // 새 사람
    pass(true);
    ASSERT_EQ(game->view().state, GameState::NAME_ENTRY);
    type_text(SDL_TEXTINPUT, "영희");
    key(SDLK_RETURN);
    pass(true);
    EXPECT_EQ(read_whole_file(logs / "orvanta_61_word_completion_players.txt"),
              "current=2\nplayer=1,순자\nplayer=2,영희\n");
    ASSERT_EQ(game->view().players.current, 2);
    EXPECT_EQ(game->view().players.name_of(1), "순자");
    key(SDLK_ESCAPE);
    key(SDLK_ESCAPE);
    pass(true);
    key(SDLK_SPACE);
    pass(true);
    answer(true);
    pass();
    key(SDLK_ESCAPE);
    pass(true);
    EXPECT_NE(read_whole_file(logs / "players" / "2" / "orvanta_61_word_completion_sessions.csv").find(",stopped,"),
              std::string::npos);
    EXPECT_FALSE(fs::exists(logs / "players" / "1")) << "nothing of 영희's in 순자's folder";
}

TEST_F(Play, APlayerRenamedOrRemovedKeepsTheirLogAndComesBackByName)
{
    const int w = game->screen_sizes().width;
    const int h = game->screen_sizes().height;
    const PlayersScreen players_screen(w, h);
    const auto press_item = [&](std::size_t index) {
        click(players_screen.item_rects(game->view().players).at(index).center());
        pass(true);
    };
    // Items: 이름 없음, 철수; then 새 사람 (2), 이름 바꾸기 (3), 빼기 (4), 돌아가기 (5).
    open_players_screen();
    ASSERT_EQ(game->view().state, GameState::PLAYERS);
    press_item(1); // 새 사람, while only the unnamed player is there
    ASSERT_EQ(game->view().state, GameState::NAME_ENTRY);
    // What a name cannot hold is left out, and it holds at most eight letters.
    type_text(SDL_TEXTINPUT, " 철\t수");
    type_text(SDL_TEXTINPUT, "가나다라마바사아");
    key(SDLK_BACKSPACE);
    key(SDLK_RETURN);
    pass(true);
    ASSERT_EQ(game->view().players.current, 1);
    EXPECT_EQ(game->view().players.name_of(1), "철수가나다라마");
    key(SDLK_ESCAPE);
    key(SDLK_ESCAPE);
    pass(true);
    key(SDLK_SPACE);
    pass(true);
    answer(true);
    pass();
    key(SDLK_ESCAPE);
    pass(true);
    const fs::path log = logs / "players" / "1" / "orvanta_61_word_completion_sessions.csv";
    const std::string rows = read_whole_file(log);
    ASSERT_NE(rows.find(",stopped,"), std::string::npos);

    open_players_screen();
    press_item(3); // 이름 바꾸기: the name as it was, to change
    EXPECT_EQ(game->view().name_draft, "철수가나다라마");
    for (int letter = 0; letter < 5; ++letter) {
        key(SDLK_BACKSPACE);
    }
    key(SDLK_RETURN);
    pass(true);
    EXPECT_EQ(game->view().players.name_of(1), "철수");
    // 빼기 asks first; a second press takes him off the menu and his log stays.
    press_item(4);
    EXPECT_TRUE(game->view().removal_asked);
    EXPECT_EQ(game->view().players.players.size(), 1U);
    press_item(4);
    EXPECT_TRUE(game->view().players.players.empty());
    EXPECT_EQ(game->view().players.current, UNNAMED_PLAYER);
    EXPECT_EQ(read_whole_file(log), rows);
    EXPECT_EQ(read_whole_file(logs / "orvanta_61_word_completion_players.txt"), "current=0\nremoved=1,철수\n");
    key(SDLK_ESCAPE);
    key(SDLK_ESCAPE);
    pass(true);
    EXPECT_TRUE(menu_player_items(game->view().players).empty()) << "the menu is the one player's again";

    // His name added again brings him back with his log.
    game.reset();
    start(false, true);
    open_players_screen();
    press_item(1);
    type_text(SDL_TEXTINPUT, "철수");
    key(SDLK_RETURN);
    pass(true);
    EXPECT_EQ(game->view().players.current, 1);
    EXPECT_EQ(game->game_flow().records_summary().sessions, 1);
}

TEST(PlayersFile, KeepsEveryPlayerItCanFindAnIdForAndTellsLookAlikesApart)
{
    struct Case {
        const char* text;
        PlayerBook book;
    };
    const std::vector<Case> cases{
        {"", {}},
        {"current=2\nplayer=1,순자\nplayer=2,영호\n", {{{1, "순자"}, {2, "영호"}}, {}, 2}},
        {"current=2\r\nplayer=2,영호\r\nremoved=1,순자\r\n", {{{2, "영호"}}, {{1, "순자"}}, 2}},
        // A name with commas and spaces inside is whole; spaces outside are trimmed.
        {"player=3,김 순자, 1동\nplayer=4, 영호\n", {{{3, "김 순자, 1동"}, {4, "영호"}}, {}, 0}},
        // Ids: positive, whole numbers, each used once (one id, one folder);
        // a name met again is told apart, not dropped.
        {"player=0,가\nplayer=-1,나\nplayer=x,다\nplayer=5,라\nplayer=5,마\nplayer=6,라\n",
         {{{5, "라"}, {6, "라 (2)"}}, {}, 0}},
        // Names written by hand or by older versions: too long, empty, a
        // control character, broken UTF-8; each player stays, named as near
        // as can be shown.
        {"player=1,가나다라마바사아자\nplayer=2,\nplayer=3,a\x01"
         "b\nplayer=4,\xff\xfe\n",
         {{{1, "가나다라마바사아"}, {2, "사람 2"}, {3, "ab"}, {4, "사람 4"}}, {}, 0}},
        // Look-alikes: a no-break space, a trailing space, a direction mark.
        {"player=1,순자\nplayer=2,순자\u00a0\nplayer=3,순자 \nplayer=4,\u202e자순\n",
         {{{1, "순자"}, {2, "순자 (2)"}, {3, "순자 (3)"}, {4, "자순"}}, {}, 0}},
        // The chosen player must be on the menu; past a full menu, players count as removed.
        {"current=9\nplayer=1,가\n", {{{1, "가"}}, {}, 0}},
        {"player=1,a\nplayer=2,b\nplayer=3,c\nplayer=4,d\nplayer=5,e\nplayer=6,f\nplayer=7,g\ncurrent=7\n",
         {{{1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}, {5, "e"}, {6, "f"}}, {{7, "g"}}, 0}},
        // The next id, where the file keeps it: past one given to a player whose line has gone.
        {"next=9\nplayer=2,가\n", {{{2, "가"}}, {}, 0, 9}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse_players(c.text), c.book) << c.text;
        EXPECT_EQ(parse_players(players_text(c.book)), c.book) << "kept and read back: " << c.text;
    }
    // A new player never gets an id given before.
    PlayerBook book = parse_players("next=9\nplayer=2,가\n");
    EXPECT_EQ(book.add("나"), 9);
    EXPECT_EQ(book.add("가"), std::nullopt) << "on the menu already";
}

TEST(PlayerNames, AreComparedAsTheyLookAndRefusedWhenTheyShowNothingOrTurnText)
{
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"순자", "순자"},
        {" 순자\u00a0", "순자"},                    // any space at either end
        {"\u3000김\u2003\u2003순자 ", "김 순자"},   // a run of spaces within: one
        {"순\u200b자", "순자"},                     // a mark that shows nothing
        {"\u1109\u116e\u11ab\u110c\u1161", "순자"}, // letters typed one by one: the syllables
        {"\u200b", std::nullopt},                   // nothing to see
        {"\u3000\u00a0", std::nullopt},
        {"\u202e자순", std::nullopt}, // turns the text around
        {"순\u200f자", std::nullopt},
        {"순\x07자", std::nullopt},
        {"가나다라마바사아", "가나다라마바사아"},
        {"가나다라마바사아자", std::nullopt}, // nine letters
    };
    for (const auto& [typed, kept] : cases) {
        EXPECT_EQ(clean_player_name(typed), kept) << typed;
    }
}

TEST_F(Play, SettingsGoWhereTheRowsGoWhenTheLogsFolderCannotTakeThem)
{
    const std::string name = "orvanta_61_word_completion_settings.txt";
    const auto toggle_high_contrast = [this] {
        key(SDLK_s);
        key(SDLK_SPACE);
        key(SDLK_ESCAPE);
        pass();
    };
    // A plain file where the log folder's parent should be: nothing can be made
    // below it, even by root (which ignores permission bits).
    game.reset();
    fs::create_directories(logs);
    {
        std::ofstream(logs / "program") << "not a directory";
    }
    log_folder = "program/session_logs";
    fallback = logs / "user";
    start(false, true);
    toggle_high_contrast();
    ASSERT_TRUE(game->view().settings.high_contrast);
    EXPECT_EQ(read_whole_file(logs / "user" / name),
              "high_contrast=1\ntry_again=0\nreview_missed=0\nwide_bank=0\nweekly_goal=0\n");
    game.reset();
    start(false, true);
    EXPECT_TRUE(game->view().settings.high_contrast) << "kept beside the fallback's rows across a restart";

    // The folder can take files again: the next choice goes there, and the copy written last holds.
    fs::remove(logs / "program");
    toggle_high_contrast();
    ASSERT_FALSE(game->view().settings.high_contrast);
    EXPECT_EQ(read_whole_file(logs / log_folder / name),
              "high_contrast=0\ntry_again=0\nreview_missed=0\nwide_bank=0\nweekly_goal=0\n");
    game.reset();
    start(false, true);
    EXPECT_FALSE(game->view().settings.high_contrast);
}

TEST_F(Play, HighContrastReachesEveryPixelOfEveryScreen)
{
    // Colours of the standard look that high contrast replaces: none may be left
    // on a screen drawn in high contrast. (Text edges blend the look's own
    // colours with white; no blend of those lands on one of these.)
    const std::vector<Color> standard_only = {COLORS.BACKGROUND,   COLORS.BLACK,   COLORS.DARK_GRAY,
                                              COLORS.PANEL_BORDER, COLORS.SUCCESS, COLORS.ERROR,
                                              COLORS.ACCENT,       COLORS.HEADER,  COLORS.SOFT_BLUE};
    const auto leftovers = [&](const char* screen) {
        game->draw();
        SDL_Surface* surface = game->surface();
        std::set<std::tuple<int, int, int>> found;
        for (int y = 0; y < surface->h; ++y) {
            for (int x = 0; x < surface->w; ++x) {
                const Color c = pixel_at(surface, x, y);
                if (std::find(standard_only.begin(), standard_only.end(), c) != standard_only.end()) {
                    found.insert({c.r, c.g, c.b});
                }
            }
        }
        EXPECT_TRUE(found.empty()) << screen << ": " << found.size() << " colours of the standard look";
    };
    key(SDLK_s);
    key(SDLK_SPACE);
    pass();
    ASSERT_TRUE(game->view().settings.high_contrast);
    leftovers("settings");
    key(SDLK_ESCAPE);
    pass();
    leftovers("menu");
    key(SDLK_i);
    pass();
    leftovers("guide");
    key(SDLK_ESCAPE);
    key(SDLK_r);
    pass();
    leftovers("records");
    key(SDLK_ESCAPE);
    key(SDLK_SPACE);
    key(SDLK_RIGHT);
    pass();
    leftovers("question with the ring");
    answer(false);
    leftovers("wrong answer");
    pass();
    pass();
    answer(true);
    leftovers("right answer");
    finish_level(false);
    pass();
    ASSERT_EQ(game->view().state, GameState::LEVEL_COMPLETE);
    leftovers("level complete");
}

TEST_F(Play, AClickRightAfterAResizeLandsWhereTheOptionNowShows)
{
    key(SDLK_SPACE);
    pass(true);
    const Point fourth = option_centre(3);
    // The window doubles; the click comes in the same batch, before any new frame.
    SDL_SetWindowSize(game->sdl_window(), 2 * sizes.width, 2 * sizes.height);
    click({2 * fourth.x, 2 * fourth.y});
    pass();
    ASSERT_EQ(game->view().state, GameState::FEEDBACK);
    EXPECT_EQ(game->view().keyboard_focus_index, 3) << "the ring marks the option clicked";
    EXPECT_EQ(game->view().game_answers.answered, 1);
}
