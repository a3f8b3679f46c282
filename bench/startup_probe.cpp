// Child program of the benchmarks:
//   startup_probe bare   a bare SDL window: init, window, one filled frame, exit
//   startup_probe game   the game's own start-up to its first presented frame
//   startup_probe play   a whole game of 20 levels, every frame drawn (for peak memory)

#include "app/game.hpp"
#include "content/levels.hpp"
#include "platform/system_log_storage.hpp"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

int bare_window()
{
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1440, 900, 0);
    SDL_Surface* screen = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!screen) {
        return 1;
    }
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 250, 250, 246));
    SDL_UpdateWindowSurface(window);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

EngineParts quiet_parts()
{
    EngineParts parts;
    parts.screen = DEFAULT_SCREEN_SETTINGS;
    parts.level_provider = std::make_unique<LevelManager>(std::make_unique<SeededRandom>(1));
    parts.session_logger.emplace("bench", std::filesystem::temp_directory_path() / "jogakmal-bench-logs",
                                 system_log_storage());
    return parts;
}

void push_key(SDL_Keycode code)
{
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = code;
    SDL_PushEvent(&event);
}

int play_whole_game()
{
    Game game(quiet_parts());
    const auto pass = [&game] {
        game.handle_events();
        game.update();
        game.draw();
    };
    pass();
    push_key(SDLK_SPACE); // start
    pass();
    while (game.view().state != GameState::GAME_COMPLETE) {
        push_key(SDLK_SPACE); // answer, or go on from a level-complete screen
        for (int frame = 0; frame < game.feedback_frames(); ++frame) {
            pass();
        }
    }
    game.shut_down_media_layer();
    return game.view().state == GameState::GAME_COMPLETE ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "bare") {
        return bare_window();
    }
    if (mode == "game") {
        // The same steps as the program's own start-up, up to the first frame.
        EngineParts parts = quiet_parts();
        parts.screen = load_settings();
        Game game(std::move(parts));
        game.handle_events();
        game.update();
        game.draw();
        game.shut_down_media_layer();
        return 0;
    }
    if (mode == "play") {
        return play_whole_game();
    }
    return 2;
}
