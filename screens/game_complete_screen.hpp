#pragma once

#include "screens/screen.hpp"

#include <string>

// The whole game's score; Space, Return or a tap go back to the menu.
class GameCompleteScreen final : public Screen {
public:
    void draw(const GameFlow& flow, const Canvas& canvas) override;
    [[nodiscard]] std::optional<Action> action_for(const Input& input, const FlowState& view) const override;
};

// "전체 점수 right / answered"
[[nodiscard]] std::string game_score_line(const FlowState& view);
