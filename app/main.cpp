// Entry point of the desktop program: banner, the game object, the frame loop
// and a shutdown that always ends with exit code 0.

#include "app/constants.hpp"
#include "app/game.hpp"
#include "app/platform_utils.hpp"
#include "screens/language.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

void print_banner()
{
#ifdef _WIN32
    SetConsoleOutputCP(CP_UTF8);
#endif
    const std::string rule(60, '=');
    std::cout << rule << '\n'
              << GAME_TITLE << '\n'
              << GAME_SUBTITLE << '\n'
              << rule << '\n'
              << "현재 플랫폼: " << get_platform() << '\n'
              << std::flush;
}

} // namespace

int main(int /*argc*/, char* /*argv*/[])
{
#ifdef SIGXFSZ
    // With a file-size limit, a session row that does not fit must fail to be
    // written, not end the game.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    load_settings();
    print_banner();

    std::unique_ptr<Game> game;
    try {
        game = std::make_unique<Game>();
        game->run();
    } catch (...) {
        // A failure ends the run; the shutdown below still runs and nothing is reported.
    }
    if (game) {
        try {
            game->_finish_session("stopped");
            game->shut_down_media_layer();
        } catch (...) {
        }
    }
    game.reset();
    while (TTF_WasInit() > 0) {
        TTF_Quit();
    }
    SDL_Quit();
    std::exit(0);
}
