#pragma once

#include "screens/screen.hpp"

// The records read from the log when the screen opened, scrolled by pixels.
class RecordsScreen final : public Screen {
public:
    void draw(const GameFlow& flow, const Canvas& canvas) override;
    [[nodiscard]] std::optional<Action> action_for(const Input& input, const FlowState& view) const override;
};
