/*
 * Turns inputs into actions by rules that several screens can share: one set for choosing among
 * buttons, one for scrolling a text. The functions keep no state, and an empty result means that
 * the input does nothing.
 */
#include "screens/screen.hpp"

#include "screens/keyboard_nav.hpp"

bool is_confirm_key(SDL_Keycode key)
{
    return key == SDLK_SPACE || key == SDLK_RETURN;
}

std::optional<Action> choosing_key_action(SDL_Keycode key)
{
    if (key == SDLK_ESCAPE) {
        return action::Back{};
    }
    if (const auto direction = arrow_direction(key)) {
        return action::MoveFocus{*direction};
    }
    if (is_confirm_key(key)) {
        return action::Confirm{};
    }
    return std::nullopt;
}

std::optional<Action> scrolling_screen_action(const Input& input)
{
    switch (input.kind) {
    case Input::Kind::key:
        switch (input.key) {
        case SDLK_ESCAPE:
            return action::Back{};
        case SDLK_PAGEUP:
            return action::ScrollPages{-1};
        case SDLK_PAGEDOWN:
            return action::ScrollPages{1};
        case SDLK_UP:
            return action::Scroll{-1};
        case SDLK_DOWN:
            return action::Scroll{1};
        default:
            return std::nullopt;
        }
    case Input::Kind::wheel:
        // A wheel turned away from the player counts positive, but Scroll counts positive
        // downwards, as SDLK_DOWN shows, so the sign flips: wheel_y 2 becomes Scroll{-2}.
        return action::Scroll{-input.wheel_y};
    case Input::Kind::press:
        return action::Grab{input.at.y};
    case Input::Kind::move:
        return action::DragTo{input.at.y};
    case Input::Kind::release:
        return action::Release{};
    case Input::Kind::text:
    case Input::Kind::composing:
        return std::nullopt;
    }
    return std::nullopt;
}
