#pragma once

#include "base/constants.hpp"
#include "base/geometry.hpp"
#include "flow/action.hpp"
#include "flow/game_flow.hpp"
#include "screens/ui.hpp"

#include <SDL.h>

#include <optional>
#include <string>
#include <utility>

// One input as a screen reads it: SDL's events (and the touch's) reduced to a
// key, a press, a move or a release of the pointer, a turn of the wheel, or
// text typed.
struct Input {
    enum class Kind { key, press, move, release, wheel, text, composing };
    Kind kind = Kind::key;
    SDL_Keycode key = SDLK_UNKNOWN;
    Point at;         // press and move, in board pixels
    int wheel_y = 0;  // wheel: positive away from the player
    std::string text; // text typed, or an input method's syllable in the making

    [[nodiscard]] static Input key_press(SDL_Keycode code) { return {Kind::key, code, {}, 0, {}}; }
    [[nodiscard]] static Input pointer_press(Point where) { return {Kind::press, SDLK_UNKNOWN, where, 0, {}}; }
    [[nodiscard]] static Input pointer_move(Point where) { return {Kind::move, SDLK_UNKNOWN, where, 0, {}}; }
    [[nodiscard]] static Input pointer_release() { return {Kind::release, SDLK_UNKNOWN, {}, 0, {}}; }
    [[nodiscard]] static Input wheel(int y) { return {Kind::wheel, SDLK_UNKNOWN, {}, y, {}}; }
    [[nodiscard]] static Input typed(std::string letters)
    {
        return {Kind::text, SDLK_UNKNOWN, {}, 0, std::move(letters)};
    }
    [[nodiscard]] static Input composing(std::string letters)
    {
        return {Kind::composing, SDLK_UNKNOWN, {}, 0, std::move(letters)};
    }
};

// What a screen draws on: the window's surface, already filled with the background.
struct Canvas {
    SDL_Surface* surface = nullptr;
    UIRenderer& ui;
};

// One screen of the game: how it looks for the flow's state, and what each
// input means on it.
class Screen {
public:
    Screen() = default;
    virtual ~Screen() = default;
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;
    Screen(Screen&&) = delete;
    Screen& operator=(Screen&&) = delete;

    virtual void draw(const GameFlow& flow, const Canvas& canvas) = 0;
    // Nothing when the input means nothing here.
    [[nodiscard]] virtual std::optional<Action> action_for(const Input& input, const FlowState& view) const = 0;
};

// Space and Return go on from whatever shows.
[[nodiscard]] bool is_confirm_key(SDL_Keycode key);

// The keys of a screen where the player chooses among buttons (a question, the
// settings): Esc goes back, the arrows move the ring, Space and Return confirm.
[[nodiscard]] std::optional<Action> choosing_key_action(SDL_Keycode key);

// The guide's and the records' inputs: Esc goes back; the arrows, PageUp,
// PageDown and the wheel scroll; a finger or the held button drags the text.
[[nodiscard]] std::optional<Action> scrolling_screen_action(const Input& input);
