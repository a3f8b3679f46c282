/*
 * Draws the records layout held in the flow's view, or nothing while there is none, and hands its
 * input to the shared scrolling rules.
 */
#include "screens/records_screen.hpp"

void RecordsScreen::draw(const GameFlow& flow, const Canvas& canvas)
{
    if (const auto& layout = flow.view().records_layout) {
        canvas.ui.draw_records(*layout, flow.view().records_scroll_offset);
    }
}

std::optional<Action> RecordsScreen::action_for(const Input& input, const FlowState& /*view*/) const
{
    return scrolling_screen_action(input);
}
