#pragma once

#include "base/page_protocol.hpp"
#include "engine/choice_engine.hpp"

#include <functional>
#include <memory>

// This game's variant of the choice engine: only its caption, session name and
// option columns differ; all behaviour is the engine's.
class Game : public ChoiceGame {
public:
    static constexpr std::string_view CAPTION = "조각말";
    static constexpr std::string_view SESSION_NAME = GAME_SESSION_NAME;
    static constexpr int OPTION_COLUMNS = 2;

    // `parts` is for tests and tools: a seeded level provider, a logger with a pinned clock.
    explicit Game(EngineParts parts = {});
};

// The desktop run: builds the game, turns sessions left behind by a crash into
// rows, runs the frame loop and, however the run ends (a window close, a
// signal, a lost display, a failure in construction or in the loop), finishes
// the open session as "stopped" and shuts the media layer down. Nothing is
// reported and nothing escapes.
void play_until_closed(const std::function<std::unique_ptr<Game>()>& make_game);
