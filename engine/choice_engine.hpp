#pragma once

#include "app/constants.hpp"
#include "app/frame_clock.hpp"
#include "app/sdl_handles.hpp"

#include <SDL.h>

#include <string_view>

// The class-level settings that a game variant replaces. Construction already
// needs the caption and the session name, so a variant passes its own values in.
struct GameClassSettings {
    std::string_view CAPTION;
    std::string_view SESSION_NAME;
    int OPTION_COLUMNS = 2;
};

template <class Variant> [[nodiscard]] constexpr GameClassSettings class_settings_of()
{
    return {Variant::CAPTION, Variant::SESSION_NAME, Variant::OPTION_COLUMNS};
}

// The generic question-and-options game: window, frame loop and state machine.
class ChoiceGame {
public:
    static constexpr std::string_view CAPTION = "인지 훈련";
    static constexpr std::string_view SESSION_NAME = "choice_game";
    static constexpr int OPTION_COLUMNS = 2;

    ChoiceGame();
    virtual ~ChoiceGame();
    ChoiceGame(const ChoiceGame&) = delete;
    ChoiceGame& operator=(const ChoiceGame&) = delete;
    ChoiceGame(ChoiceGame&&) = delete;
    ChoiceGame& operator=(ChoiceGame&&) = delete;

    // The desktop frame loop; returns once the window has been closed.
    void run();

    // Handles every pending event; false once the window has been asked to close.
    bool handle_events();
    void update();
    // Draws and presents the whole frame.
    void draw();

    // Releases the window and shuts SDL down; the game draws nothing afterwards.
    void shut_down_media_layer();

    // Finishes the open play session, if there is one; safe to call on every exit path.
    void _finish_session(std::string_view status);

    [[nodiscard]] const GameClassSettings& class_settings() const { return settings; }
    [[nodiscard]] SDL_Window* sdl_window() const { return window.get(); }

protected:
    explicit ChoiceGame(const GameClassSettings& variant_settings);

private:
    // The window surface is replaced when the user resizes the window.
    void refresh_screen();

    GameClassSettings settings;
    WindowPtr window;

public:
    SDL_Surface* screen = nullptr; // owned by the window
    FrameClock clock;

    GameState state = GameState::MENU;
    bool session_active = false;
};
