#pragma once

#include "screens/sdl_handles.hpp"

#include <SDL.h>

#include <filesystem>
#include <string>

// A picture from assets/icons/, shrunk smoothly to fit max_size x max_size
// (never enlarged). Every result is kept for the whole run, failures included,
// so a broken file is tried once per size. Null when the file will not load.
// The image belongs to the cache: callers must not free it.
[[nodiscard]] SDL_Surface* load_icon(const std::string& file_name, int max_size);
// The same from another folder of pictures (tests keep theirs in a scratch folder).
[[nodiscard]] SDL_Surface* load_icon_in(const std::filesystem::path& dir, const std::string& file_name, int max_size);
// assets/icons/ in the resource directory.
[[nodiscard]] std::filesystem::path default_icon_dir();

// The filtered down-scaling that load_icon uses, to w x h (32-bit ARGB result).
[[nodiscard]] SurfacePtr scale_down_smoothly(SDL_Surface* image, int w, int h);
