#include "app/game.hpp"

#include <utility>

Game::Game(EngineParts parts) : ChoiceGame(class_settings_of<Game>(), std::move(parts)) {}
