// Prints the figures of the performance table: every screen's median frame CPU
// time at 1440 x 900 against a bare fill-and-present of the same window, the
// browser build's per-frame payload work, start-up to the first frame against a
// bare SDL window program, and peak memory. Ratios come from one run, so a
// busy machine slows both sides alike.
//   frame_bench [PROBE]   (PROBE: the startup_probe program; default beside this one)

#include "app/game.hpp"
#include "content/levels.hpp"
#include "platform/system_log_storage.hpp"
#include "web/web_dom_overlay.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int FRAMES = 240;
constexpr int WARM_UP = 30;

double thread_cpu_ms()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double median_cpu_ms(const std::function<void()>& work, int runs = FRAMES)
{
    for (int i = 0; i < WARM_UP; ++i) {
        work();
    }
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const double start = thread_cpu_ms();
        work();
        times.push_back(thread_cpu_ms() - start);
    }
    return median(times);
}

EngineParts parts_for_bench(bool browser)
{
    EngineParts parts;
    parts.screen = DEFAULT_SCREEN_SETTINGS;
    parts.level_provider = std::make_unique<LevelManager>(std::make_unique<SeededRandom>(8));
    parts.session_logger.emplace("bench", std::filesystem::temp_directory_path() / "jogakmal-bench-logs",
                                 system_log_storage());
    parts.browser_build = browser;
    return parts;
}

struct ChildRun {
    double wall_ms = 0;
    long max_rss_kb = 0;
    bool ok = false;
};

ChildRun run_child(const std::string& probe, const char* mode)
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execl(probe.c_str(), probe.c_str(), mode, static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    return {std::chrono::duration<double, std::milli>(end - start).count(), usage.ru_maxrss,
            WIFEXITED(status) && WEXITSTATUS(status) == 0};
}

void row(const char* name, double ms, double baseline)
{
    std::printf("| %-32s | %8.3f ms | %6.2fx |\n", name, ms, ms / baseline);
}

} // namespace

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    const std::string probe =
        argc > 1 ? argv[1] : (std::filesystem::path(argv[0]).parent_path() / "startup_probe").string();

    Game game(parts_for_bench(false));
    const double baseline = median_cpu_ms([&] {
        SDL_Surface* screen = SDL_GetWindowSurface(game.sdl_window());
        SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 250, 250, 246));
        SDL_UpdateWindowSurface(game.sdl_window());
    });

    std::printf("Frame CPU time at %dx%d, median of %d frames\n\n", game.screen_sizes().width,
                game.screen_sizes().height, FRAMES);
    std::printf("| %-32s | %11s | %7s |\n|---|---|---|\n", "frame", "median", "ratio");
    row("baseline: fill + present", baseline, baseline);

    const auto screen = [&](const char* name) { row(name, median_cpu_ms([&] { game.draw(); }), baseline); };
    // Every question of a level answered (the first of each wrong) and its feedback run out.
    const auto finish_level = [](Game& playing) {
        for (int question = 0; question < TRIALS_PER_LEVEL; ++question) {
            const int right = playing.levels().get_current_trial()->correct_index;
            playing._handle_choice(question == 0 ? (right + 1) % 4 : right);
            for (int frame = 0; frame < playing.feedback_frames(); ++frame) {
                playing.update();
            }
        }
    };
    screen("menu");
    game.apply(action::Start{});
    screen("question");
    game._handle_choice(0);
    screen("question with feedback toast");
    game.start_level(0);
    finish_level(game);
    screen("level complete");
    game.start_level(TOTAL_LEVELS - 1);
    finish_level(game);
    screen("game complete");
    game.apply(action::Confirm{});
    game.open_guide();
    screen("guide");

    // Full screen on larger monitors: the board drawn scaled, each against a fill
    // and present of a window of that size.
    for (const auto& [w, h] : {std::pair{1920, 1080}, std::pair{3840, 2160}}) {
        SDL_SetWindowSize(game.sdl_window(), w, h);
        const double large_baseline = median_cpu_ms([&] {
            SDL_Surface* window_surface = SDL_GetWindowSurface(game.sdl_window());
            SDL_FillRect(window_surface, nullptr, SDL_MapRGB(window_surface->format, 250, 250, 246));
            SDL_UpdateWindowSurface(game.sdl_window());
        });
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        row(("baseline at " + size).c_str(), large_baseline, large_baseline);
        game.apply(action::Back{});
        row(("menu at " + size).c_str(), median_cpu_ms([&] { game.draw(); }), large_baseline);
        game.apply(action::Start{});
        game._handle_choice(0);
        row(("question with toast at " + size).c_str(), median_cpu_ms([&] { game.draw(); }), large_baseline);
    }
    SDL_SetWindowSize(game.sdl_window(), game.screen_sizes().width, game.screen_sizes().height);

    // The browser build's frame: capture, payload and its JSON text, every frame.
    Game web(parts_for_bench(true));
    apply_web_dom_overlay(web, "orvanta_61", true);
    web.apply(action::Start{});
    web._handle_choice(0);
    web.draw();
    std::string json;
    const double payload_ms =
        median_cpu_ms([&] { json = payload_json(_build_payload(web, installed_overlay(web)->_vexo_overlay_capture)); });
    row("browser: build + encode payload", payload_ms, baseline);
    std::printf("  (payload text: %zu bytes)\n", json.size());

    // The pass rate of the real loop on the question screen: every timer counts
    // passes, so this is what makes the 72-pass feedback last 1.2 s.
    game.apply(action::Back{});
    game.apply(action::Start{});
    FrameClock clock;
    const auto pass = [&game, &clock] {
        game.handle_events();
        game.update();
        game.draw();
        clock.tick(FPS);
    };
    pass(); // the clock's first tick sets its deadline
    constexpr int timed_passes = 300;
    const auto loop_start = std::chrono::steady_clock::now();
    for (int i = 0; i < timed_passes; ++i) {
        pass();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - loop_start).count();
    std::printf("\nFrame loop: %.2f passes a second over %d passes (goal %d; feedback of %d passes: %.3f s)\n",
                timed_passes / seconds, timed_passes, FPS, FEEDBACK_DURATION,
                FEEDBACK_DURATION * seconds / timed_passes);
    game.shut_down_media_layer();

    std::vector<double> bare;
    std::vector<double> start_up;
    bool ok = true;
    long game_rss = 0;
    for (int i = 0; i < 11; ++i) {
        const ChildRun b = run_child(probe, "bare");
        const ChildRun g = run_child(probe, "game");
        ok = ok && b.ok && g.ok;
        bare.push_back(b.wall_ms);
        start_up.push_back(g.wall_ms);
        game_rss = std::max(game_rss, g.max_rss_kb);
    }
    const ChildRun played = run_child(probe, "play");
    std::printf("\nStart-up to the first presented frame (wall time, median of 11)\n\n");
    std::printf("| %-32s | %8.1f ms | %6.2fx |\n", "bare SDL window program", median(bare), 1.0);
    std::printf("| %-32s | %8.1f ms | %6.2fx |\n", "game", median(start_up), median(start_up) / median(bare));
    std::printf("\nPeak resident memory: start-up %.1f MB, a whole game of 20 levels %.1f MB%s\n", game_rss / 1024.0,
                played.max_rss_kb / 1024.0, ok && played.ok ? "" : " (a probe failed)");
    return ok && played.ok ? 0 : 1;
}
