#include "app/constants.hpp"

#include "base/build_flags.hpp"

#include <SDL.h>

namespace {

// Constant-initialised, so every reader sees the defaults until start-up fixes them.
constinit ScreenSettings loaded_settings = settings_for_screen(DEFAULT_SCREEN_WIDTH, DEFAULT_SCREEN_HEIGHT);
constinit bool settings_loaded = false;

} // namespace

const int& SCREEN_WIDTH = loaded_settings.width;
const int& SCREEN_HEIGHT = loaded_settings.height;
const int& FONT_SIZE_LARGE = loaded_settings.font_large;
const int& FONT_SIZE_MEDIUM = loaded_settings.font_medium;
const int& FONT_SIZE_SMALL = loaded_settings.font_small;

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
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
        usable = {0, 0, mode.w, mode.h};
    }
    return screen_size_for_display(mode.w, mode.h, usable.w, usable.h);
}

void load_settings_for_screen(int width, int height)
{
    if (settings_loaded) {
        return;
    }
    loaded_settings = settings_for_screen(width, height);
    settings_loaded = true;
}

void load_settings()
{
    if (settings_loaded) {
        return;
    }
    const auto [width, height] = get_optimal_screen_size();
    load_settings_for_screen(width, height);
}
