#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>

// Owning handles for SDL objects, so every resource is released exactly once.

struct SdlWindowDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
struct SdlSurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
struct TtfFontDeleter {
    void operator()(TTF_Font* font) const
    {
        // A font that outlives TTF_Quit must not be closed any more.
        if (TTF_WasInit() > 0) {
            TTF_CloseFont(font);
        }
    }
};

using WindowPtr = std::unique_ptr<SDL_Window, SdlWindowDeleter>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SdlSurfaceDeleter>;
using FontPtr = std::unique_ptr<TTF_Font, TtfFontDeleter>;
