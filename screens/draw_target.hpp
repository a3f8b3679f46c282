#pragma once

#include "base/board_view.hpp"
#include "base/palette.hpp"

#include <SDL.h>

class FontBook;

// What a frame is drawn on: the window's surface, where the board sits on it,
// the fonts its text is shown with and the look its colours are shown in.
// Callers lay out and pass board pixels and the colour table's colours; the
// drawing maps them. A bare surface is the board itself, drawn as laid out.
struct DrawTarget {
    SDL_Surface* surface = nullptr;
    BoardView view;
    FontBook* fonts = nullptr;
    Look look = Look::standard;

    // Implicit on purpose: offscreen images and tests draw on a surface as it is.
    DrawTarget(SDL_Surface* pixels) : surface(pixels) {} // NOLINT(google-explicit-constructor)
    DrawTarget(SDL_Surface* pixels, const BoardView& shown, FontBook* book, Look colours = Look::standard)
        : surface(pixels), view(shown), fonts(book), look(colours)
    {
    }

    [[nodiscard]] Color shown(Color color) const { return shown_color(color, look); }
};
