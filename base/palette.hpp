#pragma once

#include "base/constants.hpp"
#include "base/page_protocol.hpp"

// How the screens' colours are shown. The standard look is the colour table as
// it is. The high-contrast look, for weak eyes, draws every text at least 7:1
// against its background and rings, borders and chart marks at least 3:1
// against what surrounds them; its fields pair with COLORS': what COLORS.X
// colours is drawn in HIGH_CONTRAST_COLORS.X.
enum class Look { standard, high_contrast };

inline constexpr ColorTable HIGH_CONTRAST_COLORS{
    .WHITE = {255, 255, 255},
    .BLACK = {0, 0, 0},
    .DARK_GRAY = {0, 0, 0},
    .LIGHT_GRAY = {255, 255, 255},
    .BACKGROUND = {255, 255, 255},
    .PANEL = {255, 255, 255},
    .PANEL_BORDER = {0, 0, 0},
    .SUCCESS = {0, 100, 0},
    .ERROR = {160, 0, 0},
    .ACCENT = DEEP_BLUE,
    .HEADER = {0, 0, 0},
    .SOFT_BLUE = {255, 255, 255},
};

// The colour drawn for `color` in `look`. A colour outside the table (the
// records' deep blue) reads on both looks' backgrounds and stays as it is.
[[nodiscard]] Color shown_color(Color color, Look look);
