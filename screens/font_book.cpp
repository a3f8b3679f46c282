/*
 * Opens fonts on demand into two maps, one by board size and one by shown size; shown() finds a
 * board font's size by its pointer and looks up the scaled size.
 */
#include "screens/font_book.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

FontBook::FontBook(Opener opener) : open(std::move(opener)) {}

TTF_Font* FontBook::at(int size)
{
    // A failed open leaves a null entry here, so the next call tries again.
    FontPtr& font = fonts[size];
    if (!font) {
        font = open(size);
    }
    return font.get();
}

FontBook::Shown FontBook::shown(TTF_Font* font, double scale)
{
    const auto board_font =
        std::find_if(fonts.begin(), fonts.end(), [font](const auto& entry) { return entry.second.get() == font; });
    // A null font would match such a null entry, hence its own test.
    if (!font || board_font == fonts.end()) {
        return {font, nullptr};
    }
    if (scale != shown_scale) {
        // Another scale: the images go before the fonts their keys name.
        shown_images = TextImageCache{};
        shown_fonts.clear();
        shown_scale = scale;
    }
    // Board size 30 at scale 1.5 gives 45; the floor of 1 keeps tiny scales from asking for size
    // 0.
    const int size = std::max(1, static_cast<int>(std::lround(board_font->first * scale)));
    FontPtr& shown_font = shown_fonts[size];
    if (!shown_font) {
        shown_font = open(size);
    }
    return {shown_font.get(), &shown_images};
}

void FontBook::clear()
{
    shown_images = TextImageCache{};
    shown_fonts.clear();
    fonts.clear();
}
