#include "screens/menu_screen.hpp"

#include "screens/senior_helpers.hpp"

namespace {

// Under the subtitle, clear of the buttons in the corners.
constexpr int WEEK_LINE_Y = 265;

} // namespace

MenuScreen::MenuScreen(int screen_width, int screen_height, bool desktop_buttons)
    : width(screen_width), height(screen_height), desktop(desktop_buttons)
{
}

void MenuScreen::draw(const GameFlow& flow, const Canvas& canvas)
{
    canvas.ui.draw_menu();
    // With a weekly goal, one line under the subtitle says how the week goes.
    if (const std::string& line = flow.view().week_line; desktop && !line.empty()) {
        draw_text(canvas.ui.target(), canvas.ui.medium(), line, COLORS.BLACK, Anchor::center, {width / 2, WEEK_LINE_Y},
                  &canvas.ui.text_images());
    }
}

std::optional<Action> MenuScreen::action_for(const Input& input, const FlowState& /*view*/) const
{
    switch (input.kind) {
    case Input::Kind::key:
        if (input.key == SDLK_i) {
            return action::OpenGuide{};
        }
        if (input.key == SDLK_r && desktop) {
            return action::OpenRecords{};
        }
        if (input.key == SDLK_s && desktop) {
            return action::OpenSettings{};
        }
        if (is_confirm_key(input.key)) {
            return action::Start{};
        }
        return std::nullopt;
    case Input::Kind::press:
        if (desktop && records_button_rect(width).contains(input.at)) {
            return action::OpenRecords{};
        }
        if (desktop && guide_button_rect().contains(input.at)) {
            return action::OpenGuide{};
        }
        if (desktop && full_screen_button_rect(height).contains(input.at)) {
            return action::ToggleFullScreen{};
        }
        if (desktop && settings_button_rect(width, height).contains(input.at)) {
            return action::OpenSettings{};
        }
        return action::Start{};
    default:
        return std::nullopt;
    }
}
