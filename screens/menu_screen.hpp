#pragma once

#include "screens/screen.hpp"

// The menu: a tap anywhere (but on a player's name) starts a game; on the desktop its small buttons (and
// R, I and S) open the records, the guide and the settings, and one (as F11
// does everywhere) puts the window in full screen and back. The browser page has its own buttons and
// records panel.
class MenuScreen final : public Screen {
public:
    MenuScreen(int screen_width, int screen_height, bool desktop_buttons);

    void draw(const GameFlow& flow, const Canvas& canvas) override;
    [[nodiscard]] std::optional<Action> action_for(const Input& input, const FlowState& view) const override;

private:
    // With named players: their names, a tap choosing one, and "새 사람".
    void draw_player_names(const GameFlow& flow, const Canvas& canvas) const;
    [[nodiscard]] std::optional<Action> player_action(const Input& input, const FlowState& view) const;

    int width;
    int height;
    bool desktop;
};
