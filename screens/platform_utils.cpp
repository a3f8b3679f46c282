/*
 * Answers the game's questions to the system through SDL: which platform it runs on, where its
 * resources lie, which font can show Korean text and where on the surface a mouse or finger
 * points. A font goes from a candidate file through a completeness check and a rendered test
 * syllable; when that fails the next source is tried, ending with the face held in memory. Pointer
 * events are first reduced to a window position or a finger's fractions, then resolved against the
 * surface's size. The functions keep no results between calls, so a font returned is newly opened
 * and belongs to the caller.
 */
#include "screens/platform_utils.hpp"

#include "base/build_flags.hpp"
#include "base/constants.hpp"
#include "screens/fallback_face.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <system_error>

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------
// Platform name and process preparation

bool is_windows()
{
#if defined(_WIN32) && !defined(__EMSCRIPTEN__)
    return true;
#else
    return false;
#endif
}

bool is_macos()
{
#if defined(__APPLE__) && !defined(__EMSCRIPTEN__)
    return true;
#else
    return false;
#endif
}

bool is_linux()
{
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    return true;
#else
    return false;
#endif
}

// The tests above leave out Emscripten builds, so in a browser, as on other systems than these
// three, the name comes from SDL.
std::string get_platform()
{
    if (is_windows()) {
        return "Windows";
    }
    if (is_macos()) {
        return "macOS";
    }
    if (is_linux()) {
        return "Linux";
    }
    return SDL_GetPlatform();
}

// An empty variable counts as unset. With DISPLAY=:0 and no WAYLAND_DISPLAY the reason reads
// "DISPLAY=:0 could not be reached"; with both filled in, the two are joined by "and".
std::string no_display_message(const char* display, const char* wayland_display)
{
    const auto named = [](const char* value) { return value != nullptr && *value != '\0'; };
    std::string why;
    if (named(display)) {
        why = std::string("DISPLAY=") + display;
    }
    if (named(wayland_display)) {
        why += (why.empty() ? "" : " and ") + std::string("WAYLAND_DISPLAY=") + wayland_display;
    }
    why = why.empty() ? "DISPLAY and WAYLAND_DISPLAY are unset" : why + " could not be reached";
    return "jogakmal: no graphical display (" + why +
           "); start the game from a desktop session. 화면을 열 수 없습니다.\n";
}

// Compares in lower case and takes null as empty. For the driver "offscreen", the request
// "x11,offscreen" is cut into "x11" and "offscreen" and gives false, while "x11" alone or an empty
// request gives true.
bool unrequested_headless_driver(const char* current_driver, const char* requested_drivers)
{
    const auto lower = [](std::string_view text) {
        std::string out;
        for (const char c : text) {
            // tolower is undefined for negative values other than EOF, and a plain char may hold
            // one, hence the unsigned char.
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        return out;
    };
    const std::string current = lower(current_driver ? current_driver : "");
    if (current != "offscreen" && current != "dummy") {
        return false;
    }
    // SDL_VIDEODRIVER may name several drivers, separated by commas.
    const std::string requested = lower(requested_drivers ? requested_drivers : "");
    // start may equal the size, so an empty request still yields one entry, an empty one that
    // matches no driver. min turns npos into the end of the string, and stepping past that ends
    // the loop.
    std::size_t start = 0;
    while (start <= requested.size()) {
        const std::size_t end = std::min(requested.find(',', start), requested.size());
        if (requested.compare(start, end - start, current) == 0) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

void setup_display_environment()
{
    prepare_process_for_display();
}

// ---------------------------------------------------------------------------
// Resource files

std::string get_font_name()
{
    if (is_windows()) {
        return "malgungothic";
    }
    if (is_macos()) {
        return "applegothic";
    }
    // The browser ends up here too: only Windows and macOS ask for another name.
    return "notosanscjkkr";
}

fs::path resource_base_dir()
{
    // A data directory set at build time wins over what SDL would report at run time.
    if constexpr (SYSTEM_DATA_DIR != nullptr) {
        return fs::path(SYSTEM_DATA_DIR);
    }
    // SDL gives the executable's directory, or the bundle's resource directory
    // for a packed macOS application.
    const std::unique_ptr<char, decltype(&SDL_free)> base(SDL_GetBasePath(), &SDL_free);
    // SDL allocates this string, so the pointer above gives it back through SDL_free. It is UTF-8
    // on all systems, hence the conversion.
    if (base) {
        return path_from_utf8(base.get());
    }
    // With the error_code overload, a working directory that cannot be read gives "." instead of
    // an exception.
    std::error_code error;
    const fs::path current = fs::current_path(error);
    return error ? fs::path(".") : current;
}

// An absolute path replaces the base directory instead of being joined to it, as operator/ does
// for paths.
fs::path get_resource_path(const fs::path& relative_path)
{
    return resource_base_dir() / relative_path;
}

// The first regular file wins: the shipped path, then the two names directly in base_dir. Whether
// the file holds a usable font is not looked at here.
std::optional<fs::path> find_font_file(const fs::path& base_dir)
{
    const std::array<fs::path, 3> candidates{FONT_RELATIVE_PATH, fs::path("malgun.ttf"), fs::path("NotoSansKR-VF.ttf")};
    for (const auto& candidate : candidates) {
        const fs::path full = base_dir / candidate;
        // A FIFO or a device in a font's place would block the game's start for good.
        if (is_regular_file_path(full)) {
            return full;
        }
    }
    return std::nullopt;
}

std::optional<fs::path> get_font_path()
{
    return find_font_file(resource_base_dir());
}

// ---------------------------------------------------------------------------
// The interface font

namespace {

// Reads the most significant byte first, so 0x01 0x02 becomes 258. Four bytes are the most the
// result can hold. A failed seek or the end of the file gives nullopt, which callers can tell from
// a stored zero.
std::optional<std::uint32_t> read_big_endian(std::FILE* in, std::uint64_t offset, int bytes)
{
    if (std::fseek(in, static_cast<long>(offset), SEEK_SET) != 0) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) {
        const int c = std::fgetc(in);
        if (c == EOF) {
            return std::nullopt;
        }
        value = (value << 8) | static_cast<std::uint32_t>(c);
    }
    return value;
}

// FreeType opens a truncated file happily and only fails on the glyphs that are
// cut off. Every table the face's directory lists must lie inside the file.
bool font_file_is_complete(const fs::path& path, long face_index)
{
    if (!is_regular_file_path(path)) {
        return false;
    }
    std::error_code error;
    const std::uint64_t file_size = fs::file_size(path, error);
    const std::unique_ptr<std::FILE, decltype(&std::fclose)> file(open_file(path, "rb"), &std::fclose);
    if (error || !file) {
        return false;
    }
    std::FILE* in = file.get();
    constexpr std::uint32_t collection_tag = 0x74746366; // 'ttcf'
    std::uint64_t face_offset = 0;
    if (read_big_endian(in, 0, 4) == collection_tag) {
        // A collection opens with a tag, a version and a face count of 4 bytes each, so its list
        // of face offsets starts at byte 12; the offset of face 2 is at byte 20. A plain font
        // keeps face_offset 0.
        const auto face = read_big_endian(in, 12 + 4 * static_cast<std::uint64_t>(face_index), 4);
        if (!face) {
            return false;
        }
        face_offset = *face;
    }
    const auto table_count = read_big_endian(in, face_offset + 4, 2);
    if (!table_count || *table_count == 0) {
        return false;
    }
    for (std::uint32_t i = 0; i < *table_count; ++i) {
        // A face's directory is a 12-byte header followed by 16-byte records, with a table's
        // offset at byte 8 and its length at byte 12. The sum below is made in 64 bits, since two
        // 32-bit values could wrap round to a small number and pass.
        const std::uint64_t record = face_offset + 12 + 16 * static_cast<std::uint64_t>(i);
        const auto offset = read_big_endian(in, record + 8, 4);
        const auto length = read_big_endian(in, record + 12, 4);
        if (!offset || !length || std::uint64_t{*offset} + *length > file_size) {
            return false;
        }
    }
    return true;
}

// A file can open and still be useless (truncated glyph data, no Hangul at all).
// Rendering one syllable proves the face can show the game's text.
FontPtr usable_or_null(TTF_Font* opened)
{
    // Taking ownership at once closes the font on the failing returns below.
    FontPtr font(opened);
    if (!font) {
        return nullptr;
    }
    constexpr Uint32 probe_syllable = 0xAC00; // 가
    if (TTF_GlyphIsProvided32(font.get(), probe_syllable) == 0) {
        return nullptr;
    }
    const SurfacePtr probe(TTF_RenderUTF8_Blended(font.get(), "\xEA\xB0\x80", SDL_Color{0, 0, 0, 255}));
    return probe ? std::move(font) : nullptr;
}

FontPtr open_font_file(const fs::path& path, int size, long face_index = 0)
{
    if (!font_file_is_complete(path, face_index)) {
        return nullptr;
    }
    return usable_or_null(TTF_OpenFontIndex(path_to_utf8(path).c_str(), size, face_index));
}

} // namespace

FontPtr open_built_in_face(int size)
{
    const auto bytes = built_in_face_bytes();
    // The stream reads the bytes where they lie, without a copy, and the open font goes on reading
    // from it, so the bytes must outlive the font.
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!stream) {
        return nullptr;
    }
    // The 1 hands the stream to SDL_ttf, which closes it with the font, or at once if opening
    // fails.
    return FontPtr(TTF_OpenFontRW(stream, 1, size));
}

LoadedFont load_ui_font_from(const fs::path& base_dir, std::string_view system_font_name, int size)
{
    // SDL_ttf counts its starts, so it is started only when it is not running; repeated font loads
    // leave the count alone.
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        return {};
    }
    // A file that is found but unusable leads on to the system font, not to the next name in
    // find_font_file's list.
    if (const auto file = find_font_file(base_dir)) {
        if (auto font = open_font_file(*file, size)) {
            return {std::move(font), FontSource::file};
        }
    }
    if (const auto system_font = find_system_font(system_font_name)) {
        if (auto font = open_font_file(system_font->path, size, system_font->face_index)) {
            return {std::move(font), FontSource::system};
        }
    }
    return {open_built_in_face(size), FontSource::built_in};
}

FontPtr load_ui_font(int size)
{
    return load_ui_font_from(resource_base_dir(), get_font_name(), size).font;
}

// ---------------------------------------------------------------------------
// Pointer positions

namespace platform {

std::optional<CanvasMetrics> _get_web_canvas_metrics()
{
    return read_canvas_metrics();
}

std::optional<Point> _map_web_client_to_screen(const SDL_Surface* screen, double client_x, double client_y)
{
    // Without a surface the default screen size stands in, so a position can still be worked out.
    const int surface_w = screen ? screen->w : DEFAULT_SCREEN_WIDTH;
    const int surface_h = screen ? screen->h : DEFAULT_SCREEN_HEIGHT;
    return map_client_to_surface(_get_web_canvas_metrics(), surface_w, surface_h, client_x, client_y);
}

} // namespace platform

std::optional<PointerEvent> describe_pointer_event(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return PointerEvent{Point{event.button.x, event.button.y}, std::nullopt, std::nullopt};
    case SDL_MOUSEMOTION:
        return PointerEvent{Point{event.motion.x, event.motion.y}, std::nullopt, std::nullopt};
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
        // SDL reports a finger as fractions of the window from 0 to 1, so this needs a surface
        // size before it becomes a pixel. Mouse events carry window coordinates instead.
        return PointerEvent{std::nullopt, static_cast<double>(event.tfinger.x), static_cast<double>(event.tfinger.y)};
    default:
        return std::nullopt;
    }
}

std::optional<Point> get_touch_pos(const SDL_Event& event, const SDL_Surface* screen)
{
    const auto pointer = describe_pointer_event(event);
    if (!pointer) {
        return std::nullopt;
    }
    const int surface_w = screen ? screen->w : DEFAULT_SCREEN_WIDTH;
    const int surface_h = screen ? screen->h : DEFAULT_SCREEN_HEIGHT;
    std::optional<CanvasMetrics> web_metrics;
    // Only finger events lack a window position, so the page's canvas is not queried for mouse
    // events.
    if (IS_WEB_PLATFORM && !pointer->window_pos) {
        web_metrics = platform::_get_web_canvas_metrics();
    }
    return resolve_pointer_position(*pointer, web_metrics, surface_w, surface_h);
}
