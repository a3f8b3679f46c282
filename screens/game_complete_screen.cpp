/*
 * Shows the total score over the plain background, reading the totals from the flow's view at each
 * draw. A press or a confirm key becomes action::Confirm; other input gives no action.
 */
#include "screens/game_complete_screen.hpp"

std::string game_score_line(const FlowState& view)
{
    return "전체 점수 " + std::to_string(view.total_score()) + " / " + std::to_string(view.total_trials());
}

void GameCompleteScreen::draw(const GameFlow& flow, const Canvas& canvas)
{
    canvas.ui.frame_holds_only(COLORS.BACKGROUND);
    canvas.ui.draw_game_complete({game_score_line(flow.view())});
}

std::optional<Action> GameCompleteScreen::action_for(const Input& input, const FlowState& /*view*/) const
{
    if (input.kind == Input::Kind::press || (input.kind == Input::Kind::key && is_confirm_key(input.key))) {
        return action::Confirm{};
    }
    return std::nullopt;
}
