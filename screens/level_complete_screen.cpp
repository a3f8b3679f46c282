/*
 * Shows the summary lines the flow's view holds for the level. A press or a confirm key becomes
 * action::NextLevel; other input, such as another key, gives no action.
 */
#include "screens/level_complete_screen.hpp"

void LevelCompleteScreen::draw(const GameFlow& flow, const Canvas& canvas)
{
    // The completion screens go over the background alone.
    canvas.ui.frame_holds_only(COLORS.BACKGROUND);
    canvas.ui.draw_level_complete(flow.view().summary_lines, false);
}

std::optional<Action> LevelCompleteScreen::action_for(const Input& input, const FlowState& /*view*/) const
{
    if (input.kind == Input::Kind::press || (input.kind == Input::Kind::key && is_confirm_key(input.key))) {
        return action::NextLevel{};
    }
    return std::nullopt;
}
