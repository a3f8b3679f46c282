/*
 * Turns the primary display's full and usable sizes into the game's screen and font settings; the
 * browser build and an unreadable display get the default size.
 */
#include "app/constants.hpp"

#include "base/build_flags.hpp"

#include <SDL.h>

std::pair<int, int> get_optimal_screen_size()
{
    constexpr std::pair<int, int> fallback{DEFAULT_SCREEN_WIDTH, DEFAULT_SCREEN_HEIGHT};
    if constexpr (IS_WEB_PLATFORM) {
        return fallback;
    }
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return fallback;
    }
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0 || mode.w <= 0 || mode.h <= 0) {
        return fallback;
    }
    SDL_Rect usable{0, 0, mode.w, mode.h};
    // A failed or empty usable area gives way to the whole desktop, so the size calculation
    // receives positive numbers.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
        usable = {0, 0, mode.w, mode.h};
    }
    return screen_size_for_display(mode.w, mode.h, usable.w, usable.h);
}

ScreenSettings load_settings()
{
    const auto [width, height] = get_optimal_screen_size();
    return settings_for_screen(width, height);
}
