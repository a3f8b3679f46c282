#pragma once

#include "base/constants.hpp"

#include <utility>

// The screen and font sizes: the one part of the settings that depends on the
// machine. `load_settings` fixes them once at start-up.

// Reads the primary display (starting SDL's video if needed). 1440 x 900 in the
// browser build, and whenever the display cannot be read.
[[nodiscard]] std::pair<int, int> get_optimal_screen_size();

// The one step that fixes the screen and font sizes, first thing at start-up.
// Later calls change nothing. Until it runs the values are the 1440 x 900 defaults.
void load_settings();
// The same step for a window of a given size, as on a display that would give
// it (tests and benchmarks that need a size the machine's display does not give).
void load_settings_for_screen(int width, int height);

// Read-only views of the values fixed by `load_settings`.
extern const int& SCREEN_WIDTH;
extern const int& SCREEN_HEIGHT;
extern const int& FONT_SIZE_LARGE;
extern const int& FONT_SIZE_MEDIUM;
extern const int& FONT_SIZE_SMALL;
