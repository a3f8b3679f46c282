#pragma once

#include "base/constants.hpp"
#include "screens/sdl_handles.hpp"

#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

// Rendered text images and wrapped lines, kept until their text, font or colour
// changes. Every frame draws the same few texts; SDL_ttf's glyph cache holds
// only 256 glyphs, so Korean text would otherwise be rasterised anew each frame.
// The fonts must outlive the cache's use of them (the key is the font object).
class TextImageCache {
public:
    // The image of `text` (null for the empty text or a failed render). The cache owns it.
    SDL_Surface* image(TTF_Font* font, std::string_view text, Color color);
    const std::vector<std::string>& wrapped(TTF_Font* font, std::string_view text, int max_width);
    [[nodiscard]] std::size_t size() const { return images.size() + wraps.size(); }

private:
    // Plenty for every text of a game; a program that shows endless new texts
    // starts the cache afresh instead of growing without end.
    static constexpr std::size_t LIMIT = 2048;

    std::map<std::tuple<TTF_Font*, std::string, Uint32>, SurfacePtr, std::less<>> images;
    std::map<std::tuple<TTF_Font*, std::string, int>, std::vector<std::string>, std::less<>> wraps;
};
