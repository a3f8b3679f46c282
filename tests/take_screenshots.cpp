// Plays the real game through SDL's event queue on the headless driver and
// saves the window at each screen, for the README:
//   take_screenshots OUT_DIR

#include "app/game.hpp"
#include "content/levels.hpp"
#include "platform/system_log_storage.hpp"
#include "tests/test_env.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

void push_key(SDL_Keycode code)
{
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = code;
    SDL_PushEvent(&event);
}

void pass(Game& game)
{
    game.handle_events();
    game.update();
    game.draw();
}

void save(Game& game, const std::filesystem::path& file)
{
    if (IMG_SavePNG(game.surface(), file.string().c_str()) != 0) {
        std::fprintf(stderr, "could not write %s\n", file.string().c_str());
    }
}

// Answers the current question (right or wrong) and lets the feedback run out.
void answer(Game& game, bool right)
{
    const int target = right ? game.levels().get_current_trial()->correct_index : 0;
    game._handle_choice(target);
    for (int frame = 0; frame < game.feedback_frames(); ++frame) {
        game.handle_events();
        game.update();
    }
}

// A few weeks of practice, as a carer would find it: most days a session or
// two, some stopped early, one line spoilt by hand.
void write_sample_log(const std::filesystem::path& dir)
{
    using namespace std::chrono;
    std::filesystem::create_directories(dir);
    std::ofstream log(dir / "orvanta_61_word_completion_sessions.csv", std::ios::binary);
    log << SESSION_CSV_HEADER << "\r\n";
    const auto today = floor<days>(local_clock_now());
    for (int day = 34; day >= 1; --day) {
        if (day % 3 == 2) {
            continue;
        }
        const auto start = LocalTime{today - days{day} + hours{9 + day % 6}};
        const bool completed = day % 5 == 0;
        const int answers = completed ? 120 : 18 + (day * 7) % 40;
        const int correct = answers * (62 + (34 - day)) / 100;
        const auto seconds_played = seconds{answers * 11 + day * 13};
        log << format_session_row("orvanta_61_word_completion", completed ? "completed" : "stopped", start,
                                  start + seconds_played, "ko",
                                  {{"levels_cleared", 0}, // as the game writes it
                                   {"correct_actions", correct},
                                   {"wrong_actions", answers - correct},
                                   {"hints_used", 0},
                                   {"restarts", 0},
                                   {"score", correct}})
            << "\r\n";
        if (day == 19) {
            log << "orvanta_61_word_completion,stopped,not a time\r\n";
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: take_screenshots OUT_DIR\n");
        return 2;
    }
    set_test_env("SDL_VIDEODRIVER", "dummy", false);
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    const std::filesystem::path logs = std::filesystem::temp_directory_path() / "jogakmal-screenshots";
    std::filesystem::remove_all(logs);

    EngineParts parts;
    parts.screen = DEFAULT_SCREEN_SETTINGS;
    parts.level_provider = std::make_unique<LevelManager>(std::make_unique<SeededRandom>(2026));
    parts.session_logger.emplace(std::string(Game::SESSION_NAME), logs, system_log_storage());
    Game game(std::move(parts));

    pass(game);
    save(game, out / "menu.png");

    push_key(SDLK_r);
    pass(game);
    save(game, out / "records-empty.png");
    push_key(SDLK_ESCAPE);
    pass(game);

    push_key(SDLK_i);
    pass(game);
    save(game, out / "guide.png");
    push_key(SDLK_ESCAPE);
    pass(game);

    push_key(SDLK_SPACE);
    pass(game);
    push_key(SDLK_RIGHT);
    pass(game);
    save(game, out / "question.png");

    game._handle_choice(game.levels().get_current_trial()->correct_index);
    pass(game);
    save(game, out / "feedback.png");
    for (int frame = 1; frame < game.feedback_frames(); ++frame) {
        game.handle_events();
        game.update();
    }
    for (int question = 1; question < TRIALS_PER_LEVEL; ++question) {
        answer(game, question != 3);
    }
    pass(game);
    save(game, out / "level-complete.png");

    for (int level = 1; level < TOTAL_LEVELS; ++level) {
        push_key(SDLK_SPACE);
        pass(game);
        for (int question = 0; question < TRIALS_PER_LEVEL; ++question) {
            answer(game, (level + question) % 7 != 0);
        }
    }
    pass(game);
    save(game, out / "game-complete.png");

    // Past the game's own sessions: a few weeks of them.
    std::filesystem::remove_all(logs);
    write_sample_log(logs);
    push_key(SDLK_SPACE);
    pass(game);
    push_key(SDLK_r);
    pass(game);
    save(game, out / "records.png");
    for (int step = 0; step < 30; ++step) {
        push_key(SDLK_DOWN);
    }
    pass(game);
    save(game, out / "records-end.png");

    // The settings, and a question in high contrast.
    push_key(SDLK_ESCAPE);
    push_key(SDLK_s);
    pass(game);
    save(game, out / "settings.png");
    push_key(SDLK_SPACE);
    pass(game);
    save(game, out / "settings-high-contrast.png");
    push_key(SDLK_ESCAPE);
    push_key(SDLK_SPACE);
    pass(game);
    push_key(SDLK_DOWN);
    pass(game);
    save(game, out / "question-high-contrast.png");
    // Space on the ring's option, which is not this question's answer.
    push_key(SDLK_SPACE);
    pass(game);
    save(game, out / "feedback-high-contrast.png");

    // Back to the standard look, "try again" on: a wrong try, the question
    // again with that option ruled out, and the answer shown after a second one.
    push_key(SDLK_ESCAPE);
    push_key(SDLK_s);
    push_key(SDLK_SPACE);
    push_key(SDLK_DOWN);
    push_key(SDLK_SPACE);
    pass(game);
    save(game, out / "settings-try-again.png");
    push_key(SDLK_ESCAPE);
    push_key(SDLK_SPACE);
    pass(game);
    const int right = game.levels().get_current_trial()->correct_index;
    game._handle_choice((right + 1) % 4);
    pass(game);
    save(game, out / "try-again-feedback.png");
    while (game.view().state == GameState::FEEDBACK) {
        game.handle_events();
        game.update();
    }
    pass(game);
    save(game, out / "try-again.png");
    game._handle_choice((right + 2) % 4);
    pass(game);
    save(game, out / "answer-shown.png");

    // "Try again" off, "missed words come back" on: two questions missed, and
    // the first of them back after the level's sixth.
    push_key(SDLK_ESCAPE);
    push_key(SDLK_s);
    push_key(SDLK_DOWN);
    push_key(SDLK_SPACE);
    push_key(SDLK_DOWN);
    push_key(SDLK_SPACE);
    push_key(SDLK_ESCAPE);
    push_key(SDLK_SPACE);
    pass(game);
    for (int question = 0; question < TRIALS_PER_LEVEL; ++question) {
        const int answer = game.levels().get_current_trial()->correct_index;
        game._handle_choice(question < 2 ? (answer + 1) % 4 : answer);
        while (game.view().state == GameState::FEEDBACK) {
            game.handle_events();
            game.update();
        }
    }
    pass(game);
    save(game, out / "comeback.png");

    // A weekly goal of 60 minutes: the menu's line, and the goal over the weekly bars.
    push_key(SDLK_ESCAPE);
    push_key(SDLK_s);
    for (int row = 0; row < 3; ++row) {
        push_key(SDLK_DOWN);
    }
    push_key(SDLK_SPACE);
    push_key(SDLK_SPACE);
    pass(game);
    save(game, out / "settings-weekly-goal.png");
    push_key(SDLK_ESCAPE);
    pass(game);
    save(game, out / "menu-weekly-goal.png");
    push_key(SDLK_r);
    for (int step = 0; step < 9; ++step) {
        push_key(SDLK_DOWN);
    }
    pass(game);
    save(game, out / "records-weekly-goal.png");

    // Players: the settings' last row opens them; one name typed, one picked
    // from the labels; the menu with their names.
    push_key(SDLK_ESCAPE);
    push_key(SDLK_s);
    for (int row = 0; row < game.view().setting_row_count() - 1; ++row) {
        push_key(SDLK_DOWN);
    }
    push_key(SDLK_SPACE);
    pass(game);
    push_key(SDLK_DOWN); // to "새 사람"
    push_key(SDLK_SPACE);
    pass(game);
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    const std::string name = "김순자";
    std::copy(name.begin(), name.end(), typed.text.text);
    SDL_PushEvent(&typed);
    pass(game);
    save(game, out / "name-entry.png");
    push_key(SDLK_RETURN);
    pass(game);
    game.apply(action::StartNaming{UNNAMED_PLAYER});
    game.apply(action::PickLabel{1});
    game.apply(action::ConfirmName{});
    pass(game);
    save(game, out / "players.png");
    push_key(SDLK_ESCAPE);
    push_key(SDLK_ESCAPE);
    pass(game);
    save(game, out / "menu-players.png");

    game.shut_down_media_layer();
    std::filesystem::remove_all(logs);
    return 0;
}
