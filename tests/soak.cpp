// Plays many whole games in one process (dummy video driver), answering at
// random and leaving early at random (Esc, window close), and checks the log:
// exactly one well-formed row per session, correct + wrong equal to the answers
// given in it, and memory that does not grow from game to game.
//   soak [GAMES] [SEED]

#include "app/game.hpp"
#include "content/levels.hpp"
#include "platform/system_log_storage.hpp"
#include "tests/test_env.hpp"

#include <SDL.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>
#ifdef _WIN32
#include <windows.h>

// Needs windows.h first.
#include <psapi.h>
#endif
#include <vector>

namespace fs = std::filesystem;

namespace {

// Returns the memory held in RAM, in kilobytes, or 0 if it can't be read. On Linux the second
// number in statm counts pages, so 5000 pages of 4096 bytes give 5000 * 4 = 20000.
long resident_kb()
{
#ifdef _WIN32
    PROCESS_MEMORY_COUNTERS counters{};
    // The call needs the structure's size filled in beforehand.
    counters.cb = sizeof counters;
    return GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters) != 0
               ? static_cast<long>(counters.WorkingSetSize / 1024)
               : 0;
#else
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
#endif
}

// Only queues the key; nothing happens until game.handle_events() runs. SDL copies the event, so
// the local variable may go out of scope.
void push_key(SDL_Keycode code)
{
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = code;
    SDL_PushEvent(&event);
}

void push_quit()
{
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

// Splits on commas and knows no quotes. A quoted field with a comma in it would give more than
// twelve fields and so fail the row check in main().
std::vector<std::string> fields_of(const std::string& row)
{
    std::vector<std::string> fields(1);
    for (const char c : row) {
        if (c == ',') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

// The test for empty text is needed because find_first_not_of finds nothing in it either. Signs
// are refused, so main() strips the minus from a duration first.
bool is_number(const std::string& text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// 2025-03-14T09:05:02
bool is_stamp(const std::string& text)
{
    static const std::string shape = "dddd-dd-ddTdd:dd:dd";
    if (text.size() != shape.size()) {
        return false;
    }
    for (std::size_t i = 0; i < shape.size(); ++i) {
        // A 'd' in the shape accepts any digit and other characters must match exactly. This
        // checks the form, not the calendar. The cast is needed because isdigit is undefined for
        // negative char values.
        if (shape[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(text[i])) : text[i] != shape[i]) {
            return false;
        }
    }
    return true;
}

// What one session should have logged. The entries are kept in playing order, so entry i belongs
// to row i + 1, after the header.
struct Expected {
    std::string status;
    int correct = 0;
    int wrong = 0;
};

} // namespace

int main(int argc, char** argv)
{
    const int games = argc > 1 ? std::atoi(argv[1]) : 1000;
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 61;
    // SDL reads this variable when its video part starts, so it must be set before that.
    set_test_env("SDL_VIDEODRIVER", "dummy", false);
    const fs::path logs = fs::temp_directory_path() / ("jogakmal-soak-" + std::to_string(getpid()));
    // A directory left by an earlier process with the same ID would add old rows to the log and
    // upset the count.
    fs::remove_all(logs);

    EngineParts parts;
    parts.screen = DEFAULT_SCREEN_SETTINGS;
    // The levels and the player's choices below use separate generators with the same seed, so a
    // failing run can be repeated from its seed.
    parts.level_provider = std::make_unique<LevelManager>(std::make_unique<SeededRandom>(seed));
    parts.session_logger.emplace("orvanta_61_word_completion", logs, system_log_storage());
    Game game(std::move(parts));
    std::mt19937 random(seed);
    const auto chance = [&random](int percent) { return static_cast<int>(random() % 100) < percent; };

    std::vector<Expected> expected;
    long rss_after_warm_up = 0;
    long answers_total = 0;
    for (int g = 0; g < games; ++g) {
        push_key(SDLK_SPACE); // start from the menu
        game.handle_events();
        Expected session{"completed", 0, 0};
        bool ended = false;
        while (!ended) {
            // Handled before the question is fetched, because the key press leaves the level
            // screen and the next question comes after it.
            if (game.view().state == GameState::LEVEL_COMPLETE) {
                push_key(SDLK_RETURN);
                game.handle_events();
            }
            // Answer: walk the focus, sometimes to the right option, and choose.
            const Trial* trial = game.levels().get_current_trial();
            const bool right = chance(80);
            // Each question opens with the ring on the first of the two-by-two options.
            const int target = right ? trial->correct_index : (trial->correct_index + 1) % 4;
            // Options are numbered by row: 3 is 3 % 2 = 1 to the right and 3 / 2 = 1 down, while 0
            // needs no move.
            if (target % 2 == 1) {
                push_key(SDLK_RIGHT);
            }
            if (target / 2 == 1) {
                push_key(SDLK_DOWN);
            }
            push_key(SDLK_SPACE);
            // About 2 percent of answers end the session, half by Esc and half by closing the
            // window. The leaving event is queued behind the answer, so the answer is handled
            // first and must still be in the log.
            const bool leave = chance(2);
            const bool close = leave && chance(50);
            if (leave && !close) {
                push_key(SDLK_ESCAPE);
            }
            if (close) {
                push_quit();
            }
            game.handle_events();
            (right ? session.correct : session.wrong) += 1;
            ++answers_total;
            if (leave) {
                session.status = "stopped";
                game.update();
                game.draw();
                ended = true;
                break;
            }
            // Lets the feedback run out, so that the next question, the level screen or the end of
            // the game is reached before the state is looked at.
            for (int frame = 0; frame < game.feedback_frames(); ++frame) {
                game.update();
            }
            game.draw();
            ended = game.view().state == GameState::GAME_COMPLETE;
        }
        if (game.view().state == GameState::GAME_COMPLETE) {
            push_key(SDLK_SPACE); // back to the menu
            game.handle_events();
        }
        // After a window close the next game begins as a new run would.
        if (game.view().state != GameState::MENU) {
            game.apply(action::Back{});
        }
        expected.push_back(session);
        // Measured after the 21st game, once caches and buffers have had time to fill, or after
        // the last game of a shorter run.
        if (g == std::min(games - 1, 20)) {
            rss_after_warm_up = resident_kb();
        }
    }
    // Taken before the media layer shuts down, so that memory freed there can't hide growth.
    const long rss_end = resident_kb();
    game.shut_down_media_layer();

    std::string log;
    {
        // Closed before the removal: Windows removes no open file.
        std::ifstream in(logs / "orvanta_61_word_completion_sessions.csv", std::ios::binary);
        log.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::error_code ignored;
    fs::remove_all(logs, ignored);
    std::vector<std::string> rows;
    std::size_t start = 0;
    // Each row, the last one too, must end in CRLF. Leftover text without it means a row was only
    // partly written.
    while (start < log.size()) {
        const std::size_t end = log.find("\r\n", start);
        if (end == std::string::npos) {
            std::printf("FAIL: the log ends in the middle of a row\n");
            return 1;
        }
        rows.push_back(log.substr(start, end - start));
        start = end + 2;
    }
    int failures = 0;
    // One row more than the sessions, for the header. A missing or doubled row stops the check
    // here, since the rows after it would be compared with the wrong session.
    if (rows.empty() || rows.size() != expected.size() + 1) {
        std::printf("FAIL: %zu rows for %zu sessions\n", rows.size() - 1, expected.size());
        return 1;
    }
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const std::string& row = rows[i + 1];
        const Expected& want = expected[i];
        const std::vector<std::string> f = fields_of(row);
        // The field count comes first, so the indexes after it are valid. Levels, hints and
        // restarts must be 0 and the score must equal the right answers; a duration may be
        // negative.
        const bool well_formed = f.size() == 12 && f[0] == "orvanta_61_word_completion" && is_stamp(f[2]) &&
                                 is_stamp(f[3]) && is_number(f[4].substr(f[4].front() == '-' ? 1 : 0)) &&
                                 f[5] == "ko" && f[6] == "0" && is_number(f[7]) && is_number(f[8]) && f[9] == "0" &&
                                 f[10] == "0" && f[11] == f[7];
        if (!well_formed || f[1] != want.status || std::stoi(f[7]) != want.correct || std::stoi(f[8]) != want.wrong) {
            std::printf("FAIL: session %zu: %s (expected %s, %d right, %d wrong)\n", i + 1, row.c_str(),
                        want.status.c_str(), want.correct, want.wrong);
            // Stops at the sixth bad row to keep the output short.
            if (++failures > 5) {
                break;
            }
        }
    }
    const long growth = rss_end - rss_after_warm_up;
    std::printf("%d games, %ld answers, %zu rows; resident memory %.1f MB after warm-up, %.1f MB at the end "
                "(%+.1f MB)\n",
                games, answers_total, rows.size() - 1, rss_after_warm_up / 1024.0, rss_end / 1024.0, growth / 1024.0);
    // Allows 8 MB, as the figures are in kilobytes, because resident memory varies a little even
    // without a leak.
    if (growth > 8 * 1024) {
        std::printf("FAIL: memory grew by %.1f MB over the games\n", growth / 1024.0);
        ++failures;
    }
    return failures == 0 ? 0 : 1;
}
