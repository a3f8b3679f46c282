#pragma once

#include "base/constants.hpp"

#include <utility>

// The screen and font sizes: the one part of the settings that depends on the
// machine.

// Reads the primary display (starting SDL's video if needed). 1440 x 900 in the
// browser build, and whenever the display cannot be read.
[[nodiscard]] std::pair<int, int> get_optimal_screen_size();

// The screen and font sizes for this machine, worked out once at start-up and
// handed to the parts that need them.
[[nodiscard]] ScreenSettings load_settings();
