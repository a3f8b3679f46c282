#pragma once

#include "screens/sdl_handles.hpp"
#include "screens/text_cache.hpp"

#include <functional>
#include <map>

// Every font the screens draw with, by size: the game has one face, so a size
// names a font. Besides the board's own sizes it holds the sizes the board's
// text is shown at when the window scales the board, so text is drawn crisp at
// the size it appears, never stretched.
class FontBook {
public:
    using Opener = std::function<FontPtr(int size)>;
    explicit FontBook(Opener opener);

    // The font of that board size, opened on first use (null if none opens).
    [[nodiscard]] TTF_Font* at(int size);

    struct Shown {
        TTF_Font* font = nullptr;
        TextImageCache* images = nullptr; // null: draw with the caller's images
    };
    // What `font` (one of this book's) is drawn with at `scale`. A font the book
    // did not open is drawn as it is.
    [[nodiscard]] Shown shown(TTF_Font* font, double scale);

    void clear();

private:
    Opener open;
    std::map<int, FontPtr> fonts;
    double shown_scale = 1.0;
    std::map<int, FontPtr> shown_fonts;
    // Declared after the fonts its keys point at, so it goes first.
    TextImageCache shown_images;
};
