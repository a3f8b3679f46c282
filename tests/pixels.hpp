/*
 * Reads drawn surfaces back pixel by pixel so that tests can assert on colours and positions.
 * `ink_box` scans a region through `pixel_at` and reduces the matches to one rectangle, which
 * `inside` can then compare with a layout rectangle. Rectangles are half-open: `right()` and
 * `bottom()` lie one past the last pixel.
 */
#pragma once

// Reading pixels back from SDL surfaces in tests.

#include "app/constants.hpp"
#include "base/geometry.hpp"
#include "screens/sdl_handles.hpp"

#include <SDL.h>

#include <optional>

inline Color pixel_at(SDL_Surface* surface, int x, int y)
{
    Uint32 value = 0;
    const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
    // Copies only the bytes one pixel has, into a value zeroed beforehand. x and y must lie on the
    // surface.
    SDL_memcpy(&value, row + x * surface->format->BytesPerPixel, surface->format->BytesPerPixel);
    Color color;
    SDL_GetRGB(value, surface->format, &color.r, &color.g, &color.b);
    return color;
}

// A surface like the window's (32-bit RGB), filled with the background colour.
inline SurfacePtr blank_screen(int w, int h, Color fill = COLORS.BACKGROUND)
{
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888));
    SDL_FillRect(surface.get(), nullptr, SDL_MapRGB(surface->format, fill.r, fill.g, fill.b));
    return surface;
}

// The bounding box of the pixels of exactly `color` inside `region`.
inline std::optional<Rect> ink_box(SDL_Surface* surface, Color color, Rect region)
{
    // The box starts inside out, so the first match sets all four edges and no match leaves right
    // < left.
    int left = region.right();
    int top = region.bottom();
    int right = region.x - 1;
    int bottom = region.y - 1;
    for (int y = std::max(0, region.y); y < std::min(surface->h, region.bottom()); ++y) {
        for (int x = std::max(0, region.x); x < std::min(surface->w, region.right()); ++x) {
            if (pixel_at(surface, x, y) == color) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < left) {
        return std::nullopt;
    }
    return Rect{left, top, right - left + 1, bottom - top + 1};
}

inline bool inside(const Rect& inner, const Rect& outer)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.right() <= outer.right() &&
           inner.bottom() <= outer.bottom();
}
