#pragma once

#include "log/shared_session_logger.hpp"

#include <string>

// The game's session logger with the log where players and carers find it:
// session_logs/ beside the program, and the player's own data folder when that
// cannot take a row; a system-wide installation, which players cannot write
// to, keeps the log in each player's own data folder.
[[nodiscard]] SessionLogger make_session_logger(std::string game_key);
