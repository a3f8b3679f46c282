#include "engine/choice_engine.hpp"

#include "app/build_flags.hpp"
#include "app/platform_utils.hpp"

#include <stdexcept>
#include <string>

namespace {

constexpr Uint32 MEDIA_SUBSYSTEMS = SDL_INIT_VIDEO | SDL_INIT_TIMER;

void start_media_layer()
{
    // SDL counts its subsystems, so this has no effect once the settings started them.
    if (SDL_Init(MEDIA_SUBSYSTEMS) != 0) {
        throw std::runtime_error(SDL_GetError());
    }
}

WindowPtr open_window(std::string_view caption)
{
    const Uint32 flags = IS_WEB_PLATFORM ? 0U : static_cast<Uint32>(SDL_WINDOW_RESIZABLE);
    const std::string title(caption);
    WindowPtr window(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, SCREEN_WIDTH,
                                      SCREEN_HEIGHT, flags));
    if (!window) {
        throw std::runtime_error(SDL_GetError());
    }
    SDL_SetWindowTitle(window.get(), title.c_str());
    return window;
}

Uint32 map_color(const SDL_Surface* surface, Color color)
{
    return SDL_MapRGB(surface->format, color.r, color.g, color.b);
}

} // namespace

ChoiceGame::ChoiceGame() : ChoiceGame(class_settings_of<ChoiceGame>()) {}

ChoiceGame::ChoiceGame(const GameClassSettings& variant_settings) : settings(variant_settings)
{
    setup_display_environment();
    start_media_layer();
    window = open_window(settings.CAPTION);
    refresh_screen();
}

ChoiceGame::~ChoiceGame() = default;

void ChoiceGame::refresh_screen()
{
    screen = SDL_GetWindowSurface(window.get());
    if (!screen) {
        throw std::runtime_error(SDL_GetError());
    }
}

void ChoiceGame::run()
{
    bool running = true;
    while (running) {
        running = handle_events();
        update();
        draw();
        clock.tick(FPS);
    }
    shut_down_media_layer();
}

void ChoiceGame::shut_down_media_layer()
{
    // Everything the game holds of SDL goes first, so nothing is released twice.
    window.reset();
    screen = nullptr;
    while (TTF_WasInit() > 0) {
        TTF_Quit();
    }
    SDL_Quit();
}

bool ChoiceGame::handle_events()
{
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT) {
            _finish_session("stopped");
            // The rest of this batch is dropped unhandled.
            return false;
        }
    }
    return true;
}

void ChoiceGame::update() {}

void ChoiceGame::draw()
{
    if (!window) {
        return;
    }
    refresh_screen();
    // The layout keeps the size fixed at start-up; a larger window shows background
    // to the right and below, anchored at the top-left corner.
    SDL_FillRect(screen, nullptr, map_color(screen, COLORS.BACKGROUND));
    SDL_UpdateWindowSurface(window.get());
}

void ChoiceGame::_finish_session(std::string_view /*status*/)
{
    if (!session_active) {
        return;
    }
    session_active = false;
}
