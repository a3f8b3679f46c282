#pragma once

#include "base/build_flags.hpp"
#include "base/geometry.hpp"
#include "base/paths.hpp"
#include "base/pointer_math.hpp"
#include "platform/system.hpp"
#include "screens/sdl_handles.hpp"

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The platform as the game meets it through SDL: the platform's name, process
// preparation, resource files, the interface font and pointer positions. What
// each system does its own way underneath is in platform/system.hpp. Nothing is
// cached here; the browser's canvas metrics are read afresh at every use.

// The shipped face: assets/fonts/malgun.ttf, with the platform's separator.
inline const std::filesystem::path FONT_RELATIVE_PATH = std::filesystem::path("assets") / "fonts" / "malgun.ttf";

[[nodiscard]] std::string get_platform();
[[nodiscard]] bool is_windows();
[[nodiscard]] bool is_macos();
[[nodiscard]] bool is_linux();

// SDL falls back to its invisible offscreen (or dummy) driver when there is no
// display; true when that happened without SDL_VIDEODRIVER asking for it.
[[nodiscard]] bool unrequested_headless_driver(const char* current_driver, const char* requested_drivers);
// The one line said when there is no display to open the window on: that none
// is named, or which one was named and could not be reached.
[[nodiscard]] std::string no_display_message(const char* display, const char* wayland_display);

// Called once by game construction, right before SDL is started.
void setup_display_environment();

// The installed system font to ask for when no font file is found.
[[nodiscard]] std::string get_font_name();

// The directory the program's resources live in: the bundle's resource directory
// when packed, else the directory of the executable.
[[nodiscard]] std::filesystem::path resource_base_dir();
[[nodiscard]] std::filesystem::path get_resource_path(const std::filesystem::path& relative_path);
[[nodiscard]] std::optional<std::filesystem::path> get_font_path();

// Never fails: a font file, else the named system font, else the face built into
// the program. (Null only if SDL_ttf itself cannot start.)
[[nodiscard]] FontPtr load_ui_font(int size);

// The font chain with its inputs made explicit, so each step can be exercised.
enum class FontSource { file, system, built_in, none };

struct LoadedFont {
    FontPtr font;
    FontSource source = FontSource::none;
};

[[nodiscard]] std::optional<std::filesystem::path> find_font_file(const std::filesystem::path& base_dir);
[[nodiscard]] LoadedFont load_ui_font_from(const std::filesystem::path& base_dir, std::string_view system_font_name,
                                           int size);
[[nodiscard]] FontPtr open_built_in_face(int size);

[[nodiscard]] std::optional<PointerEvent> describe_pointer_event(const SDL_Event& event);

[[nodiscard]] std::optional<Point> get_touch_pos(const SDL_Event& event, const SDL_Surface* screen);

namespace platform {

[[nodiscard]] std::optional<CanvasMetrics> _get_web_canvas_metrics();
[[nodiscard]] std::optional<Point> _map_web_client_to_screen(const SDL_Surface* screen, double client_x,
                                                             double client_y);

} // namespace platform
