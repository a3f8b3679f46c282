#include "app/game.hpp"

#include "content/levels.hpp"
#include "platform/shutdown_signals.hpp"

#include <utility>

namespace {

// The game's own questions unless a test or tool brings its own.
EngineParts with_own_levels(EngineParts parts)
{
    if (!parts.level_provider) {
        parts.level_provider = std::make_unique<LevelManager>();
    }
    return parts;
}

} // namespace

Game::Game(EngineParts parts) : ChoiceGame(class_settings_of<Game>(), with_own_levels(std::move(parts))) {}

void play_until_closed(const std::function<std::unique_ptr<Game>()>& make_game)
{
    std::unique_ptr<Game> game;
    try {
        game = make_game();
        on_display_connection_lost([&game] {
            if (game) {
                game->close_session();
            }
        });
        // The journals of sessions that ended without their row are settled
        // by the frame loop, a few each pass, once the menu shows.
        game->session_logger().begin_recovering_unfinished_sessions();
        game->run();
    } catch (...) {
        // A failure ends the run; the shutdown below still runs.
    }
    on_display_connection_lost({});
    if (game) {
        try {
            game->close_session();
            game->shut_down_media_layer();
        } catch (...) {
        }
    }
}
