// Entry point. The desktop program: banner, the game object, the frame loop and
// a shutdown that always ends with exit code 0. The browser build hands over to
// its own loop (web/web_dom_overlay).

#include "app/banner.hpp"
#include "app/constants.hpp"
#include "app/game.hpp"
#include "web/web_dom_overlay.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <csignal>
#include <cstdlib>
#include <memory>

int main(int /*argc*/, char* /*argv*/[])
{
#ifdef SIGXFSZ
    // With a file-size limit, a session row that does not fit must fail to be
    // written, not end the game.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    load_settings();
    if constexpr (IS_WEB_PLATFORM) {
        run_web();
        return 0;
    }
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
