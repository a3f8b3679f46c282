/*
 * Declares a screen that adds no state: drawing reads the flow, input becomes an optional action.
 */
#pragma once

#include "screens/screen.hpp"

// The guide, scrolled by lines.
class GuideScreen final : public Screen {
public:
    void draw(const GameFlow& flow, const Canvas& canvas) override;
    [[nodiscard]] std::optional<Action> action_for(const Input& input, const FlowState& view) const override;
};
