#pragma once

#include "engine/choice_engine.hpp"

// This game's variant of the choice engine: only its caption, session name and
// option columns differ; all behaviour is the engine's.
class Game : public ChoiceGame {
public:
    static constexpr std::string_view CAPTION = "조각말";
    static constexpr std::string_view SESSION_NAME = "orvanta_61_word_completion";
    static constexpr int OPTION_COLUMNS = 2;

    // `parts` is for tests and tools: a seeded level provider, a logger with a pinned clock.
    explicit Game(EngineParts parts = {});
};
