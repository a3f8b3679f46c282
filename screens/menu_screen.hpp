#pragma once

#include "screens/screen.hpp"

// The menu: a tap anywhere starts a game; on the desktop its two small buttons
// (and R and I) open the records and the guide. The browser page has its own
// buttons and records panel.
class MenuScreen final : public Screen {
public:
    MenuScreen(int screen_width, bool desktop_buttons);

    void draw(const GameFlow& flow, const Canvas& canvas) override;
    [[nodiscard]] std::optional<Action> action_for(const Input& input, const FlowState& view) const override;

private:
    int width;
    bool desktop;
};
