/*
 * Draws the guide at the scroll offset held in the flow's view, not in the screen.
 */
#include "screens/guide_screen.hpp"

void GuideScreen::draw(const GameFlow& flow, const Canvas& canvas)
{
    canvas.ui.draw_license(flow.view().license_scroll_offset);
}

std::optional<Action> GuideScreen::action_for(const Input& input, const FlowState& /*view*/) const
{
    return scrolling_screen_action(input);
}
