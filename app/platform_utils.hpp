#pragma once

#include "app/build_flags.hpp"
#include "app/geometry.hpp"
#include "app/sdl_handles.hpp"

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// What differs between the platforms the game runs on: the platform's name,
// process preparation, resource files, the interface font and pointer positions.
// Nothing is cached here; the browser's canvas metrics are read afresh at every use.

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

// Paths cross into and out of SDL and the C library as UTF-8 on every platform.
// A narrow std::string would be read in the ANSI code page on Windows, which
// breaks a folder or user name in Korean letters.
[[nodiscard]] std::filesystem::path path_from_utf8(std::string_view utf8);
[[nodiscard]] std::string path_to_utf8(const std::filesystem::path& path);
// fopen for a path, wide on Windows.
[[nodiscard]] std::FILE* open_file(const std::filesystem::path& path, const char* mode);

// The directory the program's resources live in: the bundle's resource directory
// when packed, else the directory of the executable.
[[nodiscard]] std::filesystem::path resource_base_dir();
[[nodiscard]] std::filesystem::path get_resource_path(const std::filesystem::path& relative_path);
[[nodiscard]] std::optional<std::filesystem::path> get_font_path();

// The per-user data directory (created if missing), for files the program's own
// directory cannot hold, as in a read-only installation.
[[nodiscard]] std::optional<std::filesystem::path> per_user_data_dir();
// The base of per-user data by the XDG base directory rules: $XDG_DATA_HOME
// when it is an absolute path (empty or relative counts as unset), else
// $HOME/.local/share when HOME is an absolute path; none otherwise.
[[nodiscard]] std::optional<std::filesystem::path> xdg_data_home(const char* xdg_data_home_value, const char* home);

// What an append finds at the end of the file it appends to.
struct AppendTarget {
    bool empty = true;               // new, or left empty (by a crash between create and write)
    bool ends_with_line_end = false; // an editor may have left the last line open
    std::string head;                // the file's first bytes (up to APPEND_HEAD_BYTES): its header line
};

inline constexpr std::size_t APPEND_HEAD_BYTES = 4096;

// Appends the bytes that `compose` makes for the file's present state, in one
// write, holding a lock on the file so two games never interleave or both
// write a header. `compose` giving no bytes leaves the file as it is and
// counts as a refusal (false): the file is not one that can take them. Only a regular file is opened: a FIFO or a
// device in its place fails at once instead of blocking the game. On failure the file is left as it was: a partial
// write is cut back off, and a file this call created is removed again (on Windows it stays, empty, and the next row
// starts it with its header).
bool append_whole_or_nothing(const std::filesystem::path& file,
                             const std::function<std::string(const AppendTarget&)>& compose);

// A regular file (following links) that can be opened without blocking: not a
// FIFO, a socket or a device.
[[nodiscard]] bool is_regular_file_path(const std::filesystem::path& path);

// The browser keeps files in memory: mounts persistent storage (IndexedDB) at
// `dir` and loads what it holds. Nothing to do on the desktop.
void mount_persistent_dir(const std::filesystem::path& dir);
[[nodiscard]] bool persistent_dir_ready();
// Writes the session log back to persistent storage after a row was appended.
void persist_session_logs();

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

// The host page's `__vexoCanvasMetrics`, in page client coordinates.
// A member that is absent, null or not a finite number is empty.
struct CanvasMetrics {
    std::optional<double> left;
    std::optional<double> top;
    std::optional<double> width;
    std::optional<double> height;
    std::optional<double> clientX;
    std::optional<double> clientY;
    std::optional<double> viewportWidth;
    std::optional<double> viewportHeight;
};

// What a pointer event tells about where it happened.
struct PointerEvent {
    std::optional<Point> window_pos;  // mouse buttons: window pixels
    std::optional<double> fraction_x; // touches: fractions of the surface
    std::optional<double> fraction_y;
};

[[nodiscard]] std::optional<PointerEvent> describe_pointer_event(const SDL_Event& event);

// The pointer position in window pixels for a surface of surface_w x surface_h;
// `web_metrics` is what the host page published (only ever given in the browser build).
[[nodiscard]] std::optional<Point> resolve_pointer_position(const PointerEvent& pointer,
                                                            const std::optional<CanvasMetrics>& web_metrics,
                                                            int surface_w, int surface_h);

// Page client coordinates to window pixels, clamped to the canvas.
[[nodiscard]] std::optional<Point> map_client_to_surface(const std::optional<CanvasMetrics>& metrics, int surface_w,
                                                         int surface_h, double client_x, double client_y);

[[nodiscard]] std::optional<Point> get_touch_pos(const SDL_Event& event, const SDL_Surface* screen);

namespace platform {

[[nodiscard]] double _clamp(double value, double minimum, double maximum);
[[nodiscard]] std::optional<CanvasMetrics> _get_web_canvas_metrics();
[[nodiscard]] std::optional<Point> _map_web_client_to_screen(const SDL_Surface* screen, double client_x,
                                                             double client_y);

} // namespace platform
