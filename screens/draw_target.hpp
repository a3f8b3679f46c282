#pragma once

#include "base/board_view.hpp"

#include <SDL.h>

class FontBook;

// What a frame is drawn on: the window's surface, where the board sits on it,
// and the fonts its text is shown with. Callers lay out and pass board pixels;
// the drawing maps them. A bare surface is the board itself, drawn as laid out.
struct DrawTarget {
    SDL_Surface* surface = nullptr;
    BoardView view;
    FontBook* fonts = nullptr;

    // Implicit on purpose: offscreen images and tests draw on a surface as it is.
    DrawTarget(SDL_Surface* pixels) : surface(pixels) {} // NOLINT(google-explicit-constructor)
    DrawTarget(SDL_Surface* pixels, const BoardView& shown, FontBook* book) : surface(pixels), view(shown), fonts(book)
    {
    }
};
