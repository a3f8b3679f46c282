/*
 * Loads pictures, shrinks those over a size limit and keeps the outcome. load_icon_in looks in the
 * cache first; on a miss it loads the file as 32-bit ARGB, scales it if needed and stores the
 * result, null included. Callers get plain pointers into surfaces the map owns.
 */
#include "screens/icons.hpp"

#include "screens/platform_utils.hpp"
#include "screens/sdl_handles.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <map>
#include <utility>

namespace {

// The module-wide picture cache, by (file path, maximum size); an empty pointer
// remembers a failure. Entries are never removed.
std::map<std::pair<std::string, int>, SurfacePtr>& image_cache()
{
    static std::map<std::pair<std::string, int>, SurfacePtr> cache;
    return cache;
}

SurfacePtr load_with_alpha(const std::filesystem::path& path)
{
    // A FIFO in a picture's place would block the frame loop in open().
    if (!is_regular_file_path(path)) {
        return nullptr;
    }
    const SurfacePtr loaded(IMG_Load(path_to_utf8(path).c_str()));
    if (!loaded || loaded->w <= 0 || loaded->h <= 0) {
        return nullptr;
    }
    return SurfacePtr(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
}

} // namespace

SurfacePtr scale_down_smoothly(SDL_Surface* image, int w, int h)
{
    // The same format load_with_alpha converts to: SDL_SoftStretchLinear needs both surfaces to be
    // 32-bit and alike, so a caller's image must be ARGB8888 too.
    SurfacePtr scaled(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!scaled || SDL_SoftStretchLinear(image, nullptr, scaled.get(), nullptr) != 0) {
        return nullptr;
    }
    SDL_SetSurfaceBlendMode(scaled.get(), SDL_BLENDMODE_BLEND);
    return scaled;
}

std::filesystem::path default_icon_dir()
{
    return get_resource_path(std::filesystem::path("assets") / "icons");
}

SDL_Surface* load_icon(const std::string& file_name, int max_size)
{
    return load_icon_in(default_icon_dir(), file_name, max_size);
}

SDL_Surface* load_icon_in(const std::filesystem::path& dir, const std::string& file_name, int max_size)
{
    auto& cache = image_cache();
    const std::filesystem::path path = dir / file_name;
    const auto key = std::make_pair(path.string(), max_size);
    if (const auto found = cache.find(key); found != cache.end()) {
        return found->second.get();
    }
    SurfacePtr image = load_with_alpha(path);
    if (image) {
        // One factor for both sides keeps the proportions, and the 1.0 prevents enlarging: 200 x
        // 100 with max_size 50 gives min(0.25, 0.5, 1.0) = 0.25, so 50 x 25.
        const double scale =
            std::min({static_cast<double>(max_size) / image->w, static_cast<double>(max_size) / image->h, 1.0});
        if (scale < 1.0) {
            // The cast drops fractions, so thin pictures need the floor of 1: 400 x 3 at 0.125
            // would get height 0.
            const int w = std::max(1, static_cast<int>(image->w * scale));
            const int h = std::max(1, static_cast<int>(image->h * scale));
            image = scale_down_smoothly(image.get(), w, h);
        } else {
            SDL_SetSurfaceBlendMode(image.get(), SDL_BLENDMODE_BLEND);
        }
    }
    // Taken before the move below empties `image`.
    SDL_Surface* result = image.get();
    cache.emplace(key, std::move(image));
    return result;
}
