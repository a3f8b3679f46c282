/*
 * Both lookups key on the font pointer, the text and a colour or width, return a stored entry on a
 * hit, and otherwise build and store one.
 */
#include "screens/text_cache.hpp"

#include "screens/senior_helpers.hpp"

SDL_Surface* TextImageCache::image(TTF_Font* font, std::string_view text, Color color)
{
    const Uint32 rgb = (Uint32{color.r} << 16) | (Uint32{color.g} << 8) | color.b;
    auto key = std::make_tuple(font, std::string(text), rgb);
    if (const auto found = images.find(key); found != images.end()) {
        return found->second.get();
    }
    if (images.size() >= LIMIT) {
        // This frees every image, so a pointer from an earlier call may dangle after a later one.
        images.clear();
    }
    SurfacePtr rendered = render_text(font, text, color);
    if (rendered) {
        // Run-length encoded, a text image's transparent runs cost nothing to blit.
        SDL_SetSurfaceRLE(rendered.get(), 1);
    }
    SDL_Surface* result = rendered.get();
    // A null result is stored too, so a failed render is not retried until the map is cleared.
    images.emplace(std::move(key), std::move(rendered));
    return result;
}

const std::vector<std::string>& TextImageCache::wrapped(TTF_Font* font, std::string_view text, int max_width)
{
    auto key = std::make_tuple(font, std::string(text), max_width);
    if (const auto found = wraps.find(key); found != wraps.end()) {
        return found->second;
    }
    if (wraps.size() >= LIMIT) {
        wraps.clear();
    }
    return wraps.emplace(std::move(key), wrap_text(text, font, max_width)).first->second;
}
