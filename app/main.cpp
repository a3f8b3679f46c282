// Entry point. The desktop program: banner, the game object, the frame loop and
// a shutdown that always ends with exit code 0. The browser build hands over to
// its own loop (web/web_main).

#include "app/banner.hpp"
#include "app/constants.hpp"
#include "app/game.hpp"
#include "platform/shutdown_signals.hpp"
#include "screens/platform_utils.hpp"
#include "web/web_dom_overlay.hpp"
#include "web/web_main.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

int main(int /*argc*/, char* /*argv*/[])
{
#ifdef SIGXFSZ
    // With a file-size limit, a session row that does not fit must fail to be
    // written, not end the game.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    if constexpr (IS_WEB_PLATFORM) {
        run_web();
        return 0;
    }
    // Before SDL starts, so that SDL leaves SIGINT and SIGTERM to us.
    install_shutdown_signal_handlers();
    // Reading the display starts SDL's video, which tells whether there is a display at all.
    const ScreenSettings sizes = load_settings();
    print_banner();
    if (unrequested_headless_driver(SDL_GetCurrentVideoDriver(), SDL_getenv("SDL_VIDEODRIVER"))) {
        // Without this the game would run on, invisible, and be started again and again.
        std::fputs(no_display_message(SDL_getenv("DISPLAY"), SDL_getenv("WAYLAND_DISPLAY")).c_str(), stderr);
        SDL_Quit();
        std::exit(0);
    }

    play_until_closed([&sizes] {
        EngineParts parts;
        parts.screen = sizes;
        return std::make_unique<Game>(std::move(parts));
    });
    while (TTF_WasInit() > 0) {
        TTF_Quit();
    }
    SDL_Quit();
    std::exit(0);
}
