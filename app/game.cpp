#include "app/game.hpp"

Game::Game() : ChoiceGame(class_settings_of<Game>()) {}
