/*
 * Settles platform differences: the system's name, a missing display, resource and data folders,
 * the interface font and pointer positions. load_ui_font_from tries a font file, a system font and
 * the built-in face in turn; the first two go through open_font_file, which checks the file's
 * tables and renders a Hangul syllable. get_touch_pos describes an event, fetches the page's
 * canvas metrics for browser touches and lets resolve_pointer_position pick the best source.
 * Results are not kept between calls, but setup_display_environment changes the process itself and
 * load_ui_font_from may start SDL_ttf.
 */
#include "app/platform_utils.hpp"

#include "app/constants.hpp"
#include "app/fallback_face.hpp"
#include "base/build_flags.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <system_error>

#ifdef _WIN32
#include <windows.h>

// These need windows.h first.
#include <knownfolders.h>
#include <shlobj.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#ifdef JOGAKMAL_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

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
    // The browser build ends up here, because the three tests above all exclude Emscripten.
    return SDL_GetPlatform();
}

std::string no_display_message(const char* display, const char* wayland_display)
{
    // An empty variable counts as unset, like a null one.
    const auto named = [](const char* value) { return value != nullptr && *value != '\0'; };
    std::string why;
    if (named(display)) {
        why = std::string("DISPLAY=") + display;
    }
    if (named(wayland_display)) {
        why += (why.empty() ? "" : " and ") + std::string("WAYLAND_DISPLAY=") + wayland_display;
    }
    // With DISPLAY=:0 alone the reason reads "DISPLAY=:0 could not be reached"; with both
    // variables named, " and " joins them.
    why = why.empty() ? "DISPLAY and WAYLAND_DISPLAY are unset" : why + " could not be reached";
    return "jogakmal: no graphical display (" + why +
           "); start the game from a desktop session. 화면을 열 수 없습니다.\n";
}

bool unrequested_headless_driver(const char* current_driver, const char* requested_drivers)
{
    const auto lower = [](std::string_view text) {
        std::string out;
        for (const char c : text) {
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        return out;
    };
    const std::string current = lower(current_driver ? current_driver : "");
    // A null driver name became an empty string above, so it answers false here: no driver is not
    // the same as a headless one.
    if (current != "offscreen" && current != "dummy") {
        return false;
    }
    // SDL_VIDEODRIVER may name several drivers, separated by commas.
    const std::string requested = lower(requested_drivers ? requested_drivers : "");
    // Compares whole entries of the list. For "x11,dummy" and the driver "dummy", the first pass
    // covers 0 to 3 and fails, the second covers 4 to 9 and matches. The last entry ends at the
    // string's size, which moves start past it and ends the loop; an empty list gets one pass that
    // matches nothing.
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
#ifdef _WIN32
    // Without this Windows scales the window up and blurs the large type.
    if (HMODULE user32 = LoadLibraryW(L"user32.dll")) {
        using SetDpiAware = BOOL(WINAPI*)();
        // Through void(*)(), the type that may stand for any function.
        const auto found = reinterpret_cast<void (*)()>(GetProcAddress(user32, "SetProcessDPIAware"));
        // The function is looked up at run time, so a system without it skips the call instead of
        // failing to start the program.
        if (auto set_aware = reinterpret_cast<SetDpiAware>(found)) {
            set_aware();
        }
    }
#else
    if (is_linux() && !IS_WEB_PLATFORM) {
        // overwrite = 0 keeps a value the user set, even an empty one.
        setenv("SDL_AUDIODRIVER", "pulseaudio", 0);
    }
#endif
}

// ---------------------------------------------------------------------------
// Resource files

std::string get_font_name()
{
    // The names are written without blanks or capitals. The fontconfig lookup ignores both when
    // comparing, so "notosanscjkkr" fits "Noto Sans CJK KR"; the Windows lookup accepts exactly
    // "malgungothic".
    if (is_windows()) {
        return "malgungothic";
    }
    if (is_macos()) {
        return "applegothic";
    }
    return "notosanscjkkr";
}

std::FILE* open_file(const fs::path& path, const char* mode)
{
#ifdef _WIN32
    // Widens the mode character by character, which is enough for ASCII modes such as "rb". The
    // path is already wide on Windows.
    const std::wstring wide_mode(mode, mode + std::char_traits<char>::length(mode));
    return _wfopen(path.c_str(), wide_mode.c_str());
#else
    return std::fopen(path.c_str(), mode);
#endif
}

fs::path resource_base_dir()
{
    // A data directory fixed at build time wins outright; the executable's directory and the
    // working directory are then not consulted.
    if constexpr (SYSTEM_DATA_DIR != nullptr) {
        return fs::path(SYSTEM_DATA_DIR);
    }
    // SDL gives the executable's directory, or the bundle's resource directory
    // for a packed macOS application.
    const std::unique_ptr<char, decltype(&SDL_free)> base(SDL_GetBasePath(), &SDL_free);
    if (base) {
        return path_from_utf8(base.get());
    }
    // The error_code overload keeps a deleted or unreadable working directory from throwing; "."
    // stands in for it.
    std::error_code error;
    const fs::path current = fs::current_path(error);
    return error ? fs::path(".") : current;
}

fs::path get_resource_path(const fs::path& relative_path)
{
    return resource_base_dir() / relative_path;
}

std::optional<fs::path> find_font_file(const fs::path& base_dir)
{
    // The order is the preference: the shipped location first, then two file names directly in
    // base_dir. Only the kind of file is tested here; open_font_file judges whether its contents
    // are usable.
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

std::optional<fs::path> xdg_data_home(const char* xdg_data_home_value, const char* home)
{
    // Testing the first character also rejects an empty string, whose first character is the
    // terminator. A relative XDG_DATA_HOME of "data" with HOME=/home/a therefore gives
    // /home/a/.local/share.
    const auto absolute = [](const char* value) { return value != nullptr && value[0] == '/'; };
    if (absolute(xdg_data_home_value)) {
        return fs::path(xdg_data_home_value);
    }
    if (absolute(home)) {
        return fs::path(home) / ".local" / "share";
    }
    return std::nullopt;
}

std::optional<fs::path> per_user_data_dir()
{
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    // SDL would take XDG_DATA_HOME as it is: empty, it wrote to /jogakmal;
    // relative, under whatever folder the game was started from.
    const auto base = xdg_data_home(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    // This branch only works out the path, while SDL_GetPrefPath in the other one also creates the
    // directory.
    return base ? std::optional<fs::path>(*base / "jogakmal") : std::nullopt;
#else
    const std::unique_ptr<char, decltype(&SDL_free)> dir(SDL_GetPrefPath(nullptr, "jogakmal"), &SDL_free);
    return dir ? std::optional<fs::path>(path_from_utf8(dir.get())) : std::nullopt;
#endif
}

// ---------------------------------------------------------------------------
// The interface font

namespace {

// Reads an unsigned number stored with its highest byte first, as font files store theirs: the
// bytes 01 02 give 1 * 256 + 2 = 258. The result holds at most four bytes. Seeking beyond the end
// may succeed, so a short file is noticed when fgetc returns EOF.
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
    // The kind of file is tested before opening, since opening a FIFO could block. This also
    // covers paths that came from the system font lookup.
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
        // A collection starts with a 12-byte header followed by one 4-byte offset for each face,
        // so the offset of face 2 is at byte 12 + 4 * 2 = 20. A plain font file skips this step
        // and its directory starts at 0.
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
        // The table records follow the directory's 12-byte header and take 16 bytes each, with the
        // table's offset at byte 8 and its length at byte 12. For i = 2 the record starts 44 bytes
        // into the directory, and the two values are at 52 and 56.
        const std::uint64_t record = face_offset + 12 + 16 * static_cast<std::uint64_t>(i);
        const auto offset = read_big_endian(in, record + 8, 4);
        const auto length = read_big_endian(in, record + 12, 4);
        // The sum is made in 64 bits. In 32 bits an offset of 0xFFFFFFF0 plus a length of 0x20
        // would wrap round to 0x10 and pass the test.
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
    // Takes ownership straight away, so the early returns need no cleanup of their own. A null
    // argument is allowed, which lets open_font_file pass on the result of TTF_OpenFontIndex
    // unchecked.
    FontPtr font(opened);
    if (!font) {
        return nullptr;
    }
    constexpr Uint32 probe_syllable = 0xAC00; // 가
    // This has to come before the rendering test: SDL_ttf draws a placeholder for a missing glyph,
    // so rendering alone could succeed without any Hangul in the face.
    if (TTF_GlyphIsProvided32(font.get(), probe_syllable) == 0) {
        return nullptr;
    }
    const SurfacePtr probe(TTF_RenderUTF8_Blended(font.get(), "\xEA\xB0\x80", SDL_Color{0, 0, 0, 255}));
    return probe ? std::move(font) : nullptr;
}

// Checks the tables first, then opens the face and tries a glyph. Null means that the caller
// should go on to its next font source.
FontPtr open_font_file(const fs::path& path, int size, long face_index = 0)
{
    if (!font_file_is_complete(path, face_index)) {
        return nullptr;
    }
    return usable_or_null(TTF_OpenFontIndex(path_to_utf8(path).c_str(), size, face_index));
}

// A font collection holds several faces in one file, so the path alone does not identify the font.
struct SystemFontFile {
    fs::path path;
    long face_index = 0;
};

#ifdef JOGAKMAL_HAVE_FONTCONFIG
bool same_family_name(std::string_view wanted, std::string_view family)
{
    // Font names are matched the way fontconfig does: ignoring blanks and case.
    const auto squeeze = [](std::string_view name) {
        std::string out;
        for (const char c : name) {
            if (c != ' ') {
                out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
        }
        return out;
    };
    return squeeze(wanted) == squeeze(family);
}

std::optional<SystemFontFile> find_system_font(std::string_view name)
{
    if (name.empty() || FcInit() == FcFalse) {
        return std::nullopt;
    }
    using PatternPtr = std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>;
    // The name is copied because a string_view need not end in a null character, which the C
    // interface requires.
    const std::string family(name);
    PatternPtr pattern(FcPatternCreate(), &FcPatternDestroy);
    if (!pattern) {
        return std::nullopt;
    }
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // fontconfig expects both substitutions before a match: the first applies the user's
    // configuration, the second fills in properties still left open.
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    const PatternPtr match(FcFontMatch(nullptr, pattern.get(), &result), &FcPatternDestroy);
    if (!match || result != FcResultMatch) {
        return std::nullopt;
    }
    // fontconfig always offers its best guess; only the face actually named will do.
    bool named_face = false;
    FcChar8* found_family = nullptr;
    // One font may list several family names, for instance in different languages, and a match
    // with one of them is enough. The loop ends at the first index that has no name.
    for (int i = 0; FcPatternGetString(match.get(), FC_FAMILY, i, &found_family) == FcResultMatch; ++i) {
        named_face = named_face || same_family_name(name, reinterpret_cast<const char*>(found_family));
    }
    FcChar8* file = nullptr;
    if (!named_face || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) {
        return std::nullopt;
    }
    // Stays 0, the first face, when the pattern carries no index. The file string belongs to
    // match, so it is copied into the returned path before match is destroyed.
    int index = 0;
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
    return SystemFontFile{fs::path(reinterpret_cast<const char*>(file)), index};
}
#elif defined(_WIN32)
// Windows keeps its fonts in a folder the system names (not always C:\Windows\Fonts).
std::optional<SystemFontFile> find_system_font(std::string_view name)
{
    if (name != "malgungothic") {
        return std::nullopt;
    }
    PWSTR folder = nullptr;
    if (FAILED(SHGetKnownFolderPath(FOLDERID_Fonts, 0, nullptr, &folder))) {
        // The shell requires this buffer to be freed even when the call fails. On success it is
        // freed only after the path has copied it.
        CoTaskMemFree(folder);
        return std::nullopt;
    }
    const fs::path fonts(folder);
    CoTaskMemFree(folder);
    // The bold face first: the game's own face is bold, for large type.
    for (const char* file : {"malgunbd.ttf", "malgun.ttf"}) {
        if (is_regular_file_path(fonts / file)) {
            return SystemFontFile{fonts / file, 0};
        }
    }
    return std::nullopt;
}
#else
// Builds with neither fontconfig nor Windows have no lookup by name, so load_ui_font_from goes
// from the font file directly to the built-in face.
std::optional<SystemFontFile> find_system_font(std::string_view)
{
    return std::nullopt;
}
#endif

} // namespace

FontPtr open_built_in_face(int size)
{
    const auto bytes = built_in_face_bytes();
    // SDL reads from this memory without copying it, so the bytes must outlive the font, which
    // loads glyphs from the stream on demand.
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!stream) {
        return nullptr;
    }
    // The 1 hands the stream to SDL_ttf, which closes it with the font and also when opening
    // fails. Freeing it here as well would be a double free.
    return FontPtr(TTF_OpenFontRW(stream, 1, size));
}

LoadedFont load_ui_font_from(const fs::path& base_dir, std::string_view system_font_name, int size)
{
    // TTF_Init counts its calls, so it is called only while the count is zero and repeated font
    // loads do not raise it. If it fails, the result has a null font and the source none.
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        return {};
    }
    // A file that exists but fails the checks does not end the search: the inner if falls through
    // to the system font, and that one in turn to the built-in face.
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

double _clamp(double value, double minimum, double maximum)
{
    // A NaN comes out as the maximum, because the comparison inside std::min is false and leaves
    // its first argument.
    return std::max(minimum, std::min(maximum, value));
}

#ifdef __EMSCRIPTEN__
// Copies the page's metrics into `out` (NaN for a member that is absent, null or
// not a number). Gives 0 when the global is missing or cannot be read.
// clang-format off
EM_JS(int, jogakmal_read_canvas_metrics, (double* out), {
    try {
        var metrics = window.__vexoCanvasMetrics;
        if (!metrics) {
            return 0;
        }
        // The order of these keys must agree with raw[0] to raw[7] in _get_web_canvas_metrics,
        // which tells the members apart by position alone.
        var keys = [ "left", "top", "width", "height", "clientX", "clientY", "viewportWidth", "viewportHeight" ];
        for (var i = 0; i < keys.length; i++) {
            var value = metrics[keys[i]];
            // out is a byte address while HEAPF64 is indexed in doubles, so the shift by 3 divides
            // by 8.
            HEAPF64[(out >> 3) + i] = (typeof value == "number") ? value : NaN;
        }
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on
#endif

std::optional<CanvasMetrics> _get_web_canvas_metrics()
{
#ifdef __EMSCRIPTEN__
    std::array<double, 8> raw{};
    if (jogakmal_read_canvas_metrics(raw.data()) == 0) {
        return std::nullopt;
    }
    // Besides the NaN marks this drops infinities, which JavaScript also counts as numbers.
    const auto member = [](double value) -> std::optional<double> {
        return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
    };
    return CanvasMetrics{member(raw[0]), member(raw[1]), member(raw[2]), member(raw[3]),
                         member(raw[4]), member(raw[5]), member(raw[6]), member(raw[7])};
#else
    return std::nullopt;
#endif
}

// Outside the browser build there are no metrics, so the result is empty there. A null screen is
// taken to have the default size.
std::optional<Point> _map_web_client_to_screen(const SDL_Surface* screen, double client_x, double client_y)
{
    const int surface_w = screen ? screen->w : DEFAULT_SCREEN_WIDTH;
    const int surface_h = screen ? screen->h : DEFAULT_SCREEN_HEIGHT;
    return map_client_to_surface(_get_web_canvas_metrics(), surface_w, surface_h, client_x, client_y);
}

} // namespace platform

namespace {

bool finite(const std::optional<double>& value)
{
    return value.has_value() && std::isfinite(*value);
}

Point scale_fraction(double fraction_x, double fraction_y, int surface_w, int surface_h)
{
    // Both fractions are clamped to [0, 1], so the truncation runs towards zero.
    return {static_cast<int>(platform::_clamp(fraction_x, 0.0, 1.0) * surface_w),
            static_cast<int>(platform::_clamp(fraction_y, 0.0, 1.0) * surface_h)};
}

} // namespace

std::optional<Point> map_client_to_surface(const std::optional<CanvasMetrics>& metrics, int surface_w, int surface_h,
                                           double client_x, double client_y)
{
    if (!metrics) {
        return std::nullopt;
    }
    const CanvasMetrics& m = *metrics;
    // The finite tests come first because they also prove that the optionals hold a value before
    // these are dereferenced. Zero sizes are refused since both are divisors below.
    if (!finite(m.width) || !finite(m.height) || *m.width == 0.0 || *m.height == 0.0 || !finite(m.left) ||
        !finite(m.top) || !std::isfinite(client_x) || !std::isfinite(client_y)) {
        return std::nullopt;
    }
    // Scaling by fractions allows for a canvas shown at another size than its surface. With left
    // 100, width 720 and a surface 1440 wide, client x 460 gives (460 - 100) / 720 = 0.5 and so
    // pixel 720. A point left of the canvas gives a negative fraction, which is clamped to 0.
    return scale_fraction((client_x - *m.left) / *m.width, (client_y - *m.top) / *m.height, surface_w, surface_h);
}

std::optional<PointerEvent> describe_pointer_event(const SDL_Event& event)
{
    // The type decides which member of the event union may be read. Mouse events carry window
    // pixels, finger events fractions from 0 to 1, and other events have no position.
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return PointerEvent{Point{event.button.x, event.button.y}, std::nullopt, std::nullopt};
    case SDL_MOUSEMOTION:
        return PointerEvent{Point{event.motion.x, event.motion.y}, std::nullopt, std::nullopt};
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
        return PointerEvent{std::nullopt, static_cast<double>(event.tfinger.x), static_cast<double>(event.tfinger.y)};
    default:
        return std::nullopt;
    }
}

// Tries the sources in order: window pixels, the page's own client coordinates, touch fractions of
// the viewport, and last the touch fractions applied directly to the surface. A source that is
// incomplete or cannot be mapped gives way to the next.
std::optional<Point> resolve_pointer_position(const PointerEvent& pointer,
                                              const std::optional<CanvasMetrics>& web_metrics, int surface_w,
                                              int surface_h)
{
    if (pointer.window_pos) {
        return pointer.window_pos;
    }
    const bool has_fractions = finite(pointer.fraction_x) && finite(pointer.fraction_y);
    if (web_metrics) {
        const CanvasMetrics& m = *web_metrics;
        if (finite(m.clientX) && finite(m.clientY)) {
            if (auto mapped = map_client_to_surface(web_metrics, surface_w, surface_h, *m.clientX, *m.clientY)) {
                return mapped;
            }
        }
        // Here the fractions are taken as parts of the viewport, of which the canvas may fill only
        // a portion. With x at 0.5, a viewport 1000 wide and a canvas at left 200 with width 400,
        // client x is 500 and the canvas fraction 0.75: pixel 1080 of 1440, where the bare
        // fraction would give 720.
        if (has_fractions && finite(m.viewportWidth) && finite(m.viewportHeight) && *m.viewportWidth != 0.0 &&
            *m.viewportHeight != 0.0) {
            if (auto mapped =
                    map_client_to_surface(web_metrics, surface_w, surface_h, *pointer.fraction_x * *m.viewportWidth,
                                          *pointer.fraction_y * *m.viewportHeight)) {
                return mapped;
            }
        }
    }
    // Touches on the desktop arrive here, as do browser touches whose metrics were missing or
    // incomplete.
    if (has_fractions) {
        return scale_fraction(*pointer.fraction_x, *pointer.fraction_y, surface_w, surface_h);
    }
    return std::nullopt;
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
    // Mouse events already hold window pixels, which resolve_pointer_position returns first, so
    // the page is asked only for touches.
    if (IS_WEB_PLATFORM && !pointer->window_pos) {
        web_metrics = platform::_get_web_canvas_metrics();
    }
    return resolve_pointer_position(*pointer, web_metrics, surface_w, surface_h);
}
