#pragma once

#include "screens/screen.hpp"

// A level's score over the background; Space, Return or a tap go on to the next level.
class LevelCompleteScreen final : public Screen {
public:
    void draw(const GameFlow& flow, const Canvas& canvas) override;
    [[nodiscard]] std::optional<Action> action_for(const Input& input, const FlowState& view) const override;
};
