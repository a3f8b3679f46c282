#pragma once

#include "screens/screen.hpp"

#include <vector>

// The settings a carer turns on and off: one large toggle a line, each with a
// box that is filled when it is on and the word for its state, and a way back.
// Mouse, touch and keyboard reach every part: a tap toggles, the arrows move
// the ring, Space or Return toggles (or goes back), Esc goes back.
class SettingsScreen final : public Screen {
public:
    SettingsScreen(int screen_width, int screen_height);

    void draw(const GameFlow& flow, const Canvas& canvas) override;
    [[nodiscard]] std::optional<Action> action_for(const Input& input, const FlowState& view) const override;

    // The rows' buttons (the toggles in the order of SETTING_TOGGLES, the
    // goal, and "사람" where players are offered), and the way back.
    [[nodiscard]] std::vector<Rect> toggle_rects(int rows = static_cast<int>(SETTING_ROWS)) const;
    [[nodiscard]] Rect back_rect() const;
    // Too low for every row at its full height with the usual margins.
    [[nodiscard]] bool low_screen() const;

private:
    int width;
    int height;
};
