/*
 * Finds which field of the standard table holds a colour and returns the same field of the
 * high-contrast table.
 */
#include "base/palette.hpp"

#include <array>

Color shown_color(Color color, Look look)
{
    if (look == Look::standard) {
        return color;
    }
    static constexpr std::array fields{&ColorTable::WHITE,        &ColorTable::BLACK,      &ColorTable::DARK_GRAY,
                                       &ColorTable::LIGHT_GRAY,   &ColorTable::BACKGROUND, &ColorTable::PANEL,
                                       &ColorTable::PANEL_BORDER, &ColorTable::SUCCESS,    &ColorTable::ERROR,
                                       &ColorTable::ACCENT,       &ColorTable::HEADER,     &ColorTable::SOFT_BLUE};
    // Matching is by value and the first hit wins, so the entries of COLORS must stay distinct to
    // keep their own partners.
    for (const auto field : fields) {
        if (COLORS.*field == color) {
            return HIGH_CONTRAST_COLORS.*field;
        }
    }
    return color;
}
