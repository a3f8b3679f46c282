/*
 * Checks how the platform layer turns its surroundings into decisions: pointer events into window
 * coordinates, environment values into drivers, messages and folders, and files on disk into
 * fonts, pictures and text. Many tests run a table of inputs against a function that takes the
 * values as arguments, so the process environment stays out of it; the audio driver test is the
 * one that changes a variable. The font tests fill a scratch folder and ask which source a font
 * was loaded from. They borrow the shipped font as their good file, so it has to be found before
 * they can mean anything.
 */
#include "base/paths.hpp"
#include "log/shared_session_logger.hpp"
#include "platform/system_log_storage.hpp"
#include "screens/icons.hpp"
#include "screens/platform_utils.hpp"
#include "tests/test_env.hpp"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The window that fractions are scaled to: 0.5 of 1440 and 0.25 of 900 give the (720, 225)
// expected in several cases.
constexpr int W = 1440;
constexpr int H = 900;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// A pointer event without a position of its own, carrying only fractions, as a finger event does.
PointerEvent touch(double x, double y)
{
    return {std::nullopt, x, y};
}

// The canvas box in page coordinates. The pointer and viewport fields keep their defaults until
// the two helpers below set them.
CanvasMetrics canvas(double left, double top, double width, double height)
{
    CanvasMetrics m;
    m.left = left;
    m.top = top;
    m.width = width;
    m.height = height;
    return m;
}

// Works on a copy and returns it, so the helpers can be nested around `canvas` inside one table
// row.
CanvasMetrics with_client(CanvasMetrics m, double x, double y)
{
    m.clientX = x;
    m.clientY = y;
    return m;
}

CanvasMetrics with_viewport(CanvasMetrics m, double w, double h)
{
    m.viewportWidth = w;
    m.viewportHeight = h;
    return m;
}

// An empty `metrics` means the page told nothing; an empty `expected` means that no position can
// be worked out.
struct PointerCase {
    const char* name;
    PointerEvent pointer;
    std::optional<CanvasMetrics> metrics;
    std::optional<Point> expected;
};

TEST(PointerPosition, ResolvesEveryKnownCase)
{
    // The page pointer is taken relative to the canvas and scaled to the window: (460 - 100) / 720
    // = 0.5 gives x 720, and (275 - 50) / 450 = 0.5 gives y 450. The fractions 0.1 and 0.9 beside
    // it would give (144, 810), so a result from the wrong source shows up. Without a page pointer
    // the fractions count for the viewport: 0.5 x 1200 - 100 = 500, half of a canvas 1000 wide, so
    // x is 720 again.
    const PointerCase cases[] = {
        {"mouse keeps its own position whatever the page says",
         {Point{12, 34}, std::nullopt, std::nullopt},
         with_client(canvas(100, 50, 720, 450), 460, 275),
         Point{12, 34}},
        {"page pointer inside the canvas", touch(0.1, 0.9), with_client(canvas(100, 50, 720, 450), 460, 275),
         Point{720, 450}},
        {"page pointer clamped to the canvas", touch(0.1, 0.9), with_client(canvas(100, 50, 720, 450), 40, 600),
         Point{0, 900}},
        {"fractions of the viewport when the page has no pointer", touch(0.5, 0.5),
         with_viewport(canvas(100, 50, 1000, 700), 1200, 800), Point{720, 450}},
        {"zero canvas width falls back to fractions of the window", touch(0.5, 0.25),
         with_viewport(with_client(canvas(100, 50, 0, 700), 460, 275), 1200, 800), Point{720, 225}},
        {"no metrics: fractions of the window", touch(0.5, 0.25), std::nullopt, Point{720, 225}},
        {"fraction 1.0 is one past the last column", touch(1.0, 0.0), std::nullopt, Point{1440, 0}},
        {"fractions are clamped", touch(-0.5, 7.0), std::nullopt, Point{0, 900}},
        {"page values that are not numbers fall back to fractions", touch(0.5, 0.25),
         with_viewport(with_client(canvas(NaN, 50, 720, 450), 460, NaN), NaN, 800), Point{720, 225}},
        {"an infinite page pointer counts as absent", touch(0.5, 0.25),
         with_client(canvas(100, 50, 720, 450), std::numeric_limits<double>::infinity(), 275), Point{720, 225}},
        {"no position and no fractions", {std::nullopt, std::nullopt, std::nullopt}, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(resolve_pointer_position(c.pointer, c.metrics, W, H), c.expected) << c.name;
    }
}

TEST(PointerPosition, ReadsSdlEvents)
{
    // Only the width and height are filled in; the finger's fractions are scaled by them and no
    // pixels are needed.
    SDL_Surface surface{};
    surface.w = W;
    surface.h = H;

    SDL_Event mouse{};
    mouse.type = SDL_MOUSEBUTTONDOWN;
    mouse.button.x = 300;
    mouse.button.y = 200;
    EXPECT_EQ(get_touch_pos(mouse, &surface), (Point{300, 200}));

    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.x = 0.5F;
    finger.tfinger.y = 0.25F;
    EXPECT_EQ(get_touch_pos(finger, &surface), (Point{720, 225}));

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    EXPECT_EQ(get_touch_pos(key, &surface), std::nullopt);

    // Outside the browser there are no page metrics to read.
    EXPECT_EQ(platform::_get_web_canvas_metrics().has_value(), IS_WEB_PLATFORM);
}

// The expected names are chosen at compile time, and a build that is not for Windows is expected
// to call itself Linux.
TEST(Platform, NamesItselfAndItsFont)
{
#ifdef _WIN32
    EXPECT_EQ(get_platform(), "Windows");
    EXPECT_TRUE(is_windows());
    EXPECT_FALSE(is_linux());
    EXPECT_EQ(get_font_name(), "malgungothic");
#else
    EXPECT_EQ(get_platform(), "Linux");
    EXPECT_TRUE(is_linux());
    EXPECT_FALSE(is_windows());
    EXPECT_EQ(get_font_name(), "notosanscjkkr");
#endif
    EXPECT_FALSE(is_macos());
}

TEST(Platform, AudioDriverIsOnlySetWhenAbsent)
{
    // A value inherited from the shell would count as set by the user and hide the default, so the
    // name is removed first.
    unset_test_env("SDL_AUDIODRIVER");
    setup_display_environment();
#ifdef _WIN32
    // SDL picks the Windows audio driver itself.
    EXPECT_EQ(std::getenv("SDL_AUDIODRIVER"), nullptr);
#else
    EXPECT_STREQ(std::getenv("SDL_AUDIODRIVER"), "pulseaudio");
#endif

#ifdef _WIN32
    const std::vector<const char*> set_by_user{"directsound"}; // an empty value removes the name there
#else
    const std::vector<const char*> set_by_user{"alsa", ""};
#endif
    for (const char* existing : set_by_user) {
        set_test_env("SDL_AUDIODRIVER", existing);
        setup_display_environment();
        EXPECT_STREQ(std::getenv("SDL_AUDIODRIVER"), existing);
    }
}

// A Korean face the test tools install: fonts-nanum through fontconfig, and
// under Wine a copy of the shipped face as Malgun Gothic in the Fonts folder.
#ifdef _WIN32
constexpr const char* INSTALLED_SYSTEM_FONT = "malgungothic";
#else
constexpr const char* INSTALLED_SYSTEM_FONT = "nanumgothic";
#endif

// A scratch resource directory, removed again at the end of the test.
class FontChain : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs running at the same time out of each other's folders.
        // Whatever an earlier run with the same id left behind is cleared before use.
        base = fs::temp_directory_path() / ("jogakmal-fonts-" + std::to_string(getpid()));
        fs::remove_all(base);
        // An ofstream does not create missing folders, so the parent of the first candidate has to
        // exist before `write_file` is called.
        fs::create_directories(base / "assets" / "fonts");
    }
    void TearDown() override { fs::remove_all(base); }

    // The tests use this font's bytes as good input, whole or cut short.
    static fs::path shipped_font() { return get_resource_path(FONT_RELATIVE_PATH); }

    void write_file(const fs::path& relative, const std::string& bytes) const
    {
        // The stream is a temporary, so the file is flushed and closed when this statement ends
        // and the next call can read all of it.
        std::ofstream(base / relative, std::ios::binary) << bytes;
    }

    static std::string read_file(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        // A file that cannot be opened gives an empty string, not an error.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path base;
};

// Whether the font can show the title, which uses Hangul syllables only.
bool shows_korean(TTF_Font* font)
{
    // SDL_ttf gives 0 for a glyph the face lacks, so one missing syllable decides. A face without
    // Hangul would still load, which is why loading alone is not taken as proof.
    for (const Uint32 syllable : {0xC870U, 0xAC01U, 0xB9D0U}) { // 조 각 말
        if (TTF_GlyphIsProvided32(font, syllable) == 0) {
            return false;
        }
    }
    return true;
}

TEST_F(FontChain, ShippedFontIsFoundFirst)
{
    ASSERT_TRUE(fs::exists(shipped_font())) << "assets/ must sit next to the test program";
    EXPECT_EQ(get_font_path(), shipped_font());
    // The unknown name keeps a system font out of the chain, so the source reported can be the
    // file or the built-in face.
    const LoadedFont loaded = load_ui_font_from(resource_base_dir(), "no-such-font", 49);
    ASSERT_TRUE(loaded.font);
    EXPECT_EQ(loaded.source, FontSource::file);
    EXPECT_TRUE(shows_korean(loaded.font.get()));
    EXPECT_TRUE(load_ui_font(34));
}

// Adds one file at a time and asks again. A single byte is enough for NotoSansKR-VF.ttf, because
// the search goes by place and not by content. malgun.ttf then wins although it was written later,
// and it gets real font bytes since it must also load.
TEST_F(FontChain, TopLevelCandidatesAreTriedInOrder)
{
    EXPECT_EQ(find_font_file(base), std::nullopt);
    write_file("NotoSansKR-VF.ttf", "x");
    EXPECT_EQ(find_font_file(base), base / "NotoSansKR-VF.ttf");
    write_file("malgun.ttf", read_file(shipped_font()));
    EXPECT_EQ(find_font_file(base), base / "malgun.ttf");
    const LoadedFont loaded = load_ui_font_from(base, "no-such-font", 40);
    EXPECT_EQ(loaded.source, FontSource::file);
}

TEST_F(FontChain, FirstFileCandidateComesFirstAndABrokenOneGoesToTheNextSource)
{
    const std::string good = read_file(shipped_font());
    write_file(FONT_RELATIVE_PATH, good);
    write_file("malgun.ttf", good);
    EXPECT_EQ(find_font_file(base), base / FONT_RELATIVE_PATH) << "assets/fonts/malgun.ttf before malgun.ttf";
    // The system font asked for is an installed one, so `file` here shows that a good file
    // outranks it.
    EXPECT_EQ(load_ui_font_from(base, INSTALLED_SYSTEM_FONT, 40).source, FontSource::file);

    // A first candidate that exists but is broken is the file of the chain: the
    // next source is the named system font, then the built-in face.
    write_file(FONT_RELATIVE_PATH, good.substr(0, good.size() / 3));
    // The cut file is still the one found, and malgun.ttf beside it is still intact. Neither load
    // below reports `file`, so a font that fails to open leads to the next kind of source and not
    // to the next file.
    EXPECT_EQ(find_font_file(base), base / FONT_RELATIVE_PATH);
    EXPECT_EQ(load_ui_font_from(base, INSTALLED_SYSTEM_FONT, 40).source, FontSource::system);
    EXPECT_EQ(load_ui_font_from(base, "no-such-font", 40).source, FontSource::built_in);
}

TEST_F(FontChain, NonRegularFileInAFontsPlaceIsPassedOver)
{
    // Opening a FIFO for reading blocks until someone writes: start-up would hang
    // for good. Windows has no FIFOs; a directory stands in for one there.
    fs::create_directories((base / FONT_RELATIVE_PATH).parent_path());
#ifdef _WIN32
    fs::create_directory(base / FONT_RELATIVE_PATH);
#else
    // A FIFO passes a test for mere existence, so the search has to look at the file type before
    // anything opens it.
    ASSERT_EQ(mkfifo((base / FONT_RELATIVE_PATH).c_str(), 0644), 0);
#endif
    write_file("malgun.ttf", read_file(shipped_font()));
    EXPECT_EQ(find_font_file(base), base / "malgun.ttf");
    EXPECT_EQ(load_ui_font_from(base, "no-such-font", 40).source, FontSource::file);
    // Now the first place holds the only entry left, and loading has to reach the built-in face
    // without waiting on it.
    fs::remove(base / "malgun.ttf");
    EXPECT_EQ(load_ui_font_from(base, "no-such-font", 40).source, FontSource::built_in);
}

TEST_F(FontChain, MissingOrBrokenFilesFallBackToABuiltInFace)
{
    const std::string good = read_file(shipped_font());
    // Each row must end at the built-in face. The two cut files begin with a genuine font header,
    // so they get further into loading than plain text does.
    const struct {
        const char* name;
        std::optional<std::string> bytes;
    } cases[] = {
        {"no file", std::nullopt},
        {"empty file", std::string()},
        {"not a font", std::string("this is not a font\n")},
        {"first kilobyte only", good.substr(0, 1024)},
        {"first half only", good.substr(0, good.size() / 2)},
    };
    for (const auto& c : cases) {
        // Each round starts without the file. Removing one that does not exist is no error, so the
        // first round passes here too.
        fs::remove(base / FONT_RELATIVE_PATH);
        // No value leaves the file absent, while an empty string creates a file of zero bytes;
        // these are separate cases.
        if (c.bytes) {
            write_file(FONT_RELATIVE_PATH, *c.bytes);
        }
        const LoadedFont loaded = load_ui_font_from(base, "no-such-font", 49);
        ASSERT_TRUE(loaded.font) << c.name;
        EXPECT_EQ(loaded.source, FontSource::built_in) << c.name;
        EXPECT_TRUE(shows_korean(loaded.font.get())) << c.name;
        // The glyph test looks only at the character map. Drawing also needs the outlines, so a
        // line of text is rendered as well.
        const SurfacePtr text(TTF_RenderUTF8_Blended(loaded.font.get(), "조각말 ○", SDL_Color{0, 0, 0, 255}));
        EXPECT_TRUE(text && text->w > 0) << c.name;
    }
}

// The scratch folder holds no font file here, so the chain goes straight on to the system name.
TEST_F(FontChain, NamedSystemFontComesBeforeTheBuiltInFace)
{
    // fontconfig ignores blanks and case.
    const LoadedFont system = load_ui_font_from(base, INSTALLED_SYSTEM_FONT, 40);
    ASSERT_TRUE(system.font);
    EXPECT_EQ(system.source, FontSource::system);
    EXPECT_TRUE(shows_korean(system.font.get()));

    // fontconfig offers some face for any name; an unknown name must not take it.
    EXPECT_EQ(load_ui_font_from(base, "no-such-font", 40).source, FontSource::built_in);
}

// An installation under a folder named in Korean (and so, on Windows, outside
// the ANSI code page): the font, a picture and the log are all reached.
TEST_F(FontChain, FolderNamedInKoreanHoldsTheFontThePicturesAndTheLog)
{
    // On Windows a narrow string is turned into a path through the ANSI code page, so the name
    // goes through `path_from_utf8`.
    const fs::path korean = base / path_from_utf8("할머니의 게임");
    fs::create_directories(korean / "assets" / "fonts");
    std::ofstream(korean / FONT_RELATIVE_PATH, std::ios::binary) << read_file(shipped_font());
    EXPECT_EQ(find_font_file(korean), korean / FONT_RELATIVE_PATH);
    EXPECT_EQ(load_ui_font_from(korean, "no-such-font", 40).source, FontSource::file);

    const fs::path pictures = korean / path_from_utf8("그림");
    fs::create_directories(pictures);
    const SurfacePtr picture(SDL_CreateRGBSurfaceWithFormat(0, 12, 8, 32, SDL_PIXELFORMAT_ARGB8888));
    // SDL expects file names in UTF-8 on Windows too, hence `path_to_utf8` and not `string()`.
    ASSERT_EQ(IMG_SavePNG(picture.get(), path_to_utf8(pictures / "card.png").c_str()), 0);
    const SDL_Surface* loaded = load_icon_in(pictures, "card.png", 64);
    ASSERT_NE(loaded, nullptr);
    // 12 is under the limit of 64, so the picture keeps its size and the width identifies it.
    EXPECT_EQ(loaded->w, 12);

    // The session_logs folder does not exist yet; logging has to create it under the Korean name.
    SessionLogger logger("orvanta_61_word_completion", korean / "session_logs", system_log_storage());
    logger.start("ko");
    logger.finish("stopped");
    // Taking the first five characters is valid even on the empty string that `read_file` gives
    // for a missing file, so an unwritten log fails the comparison and does not throw.
    EXPECT_EQ(read_file(korean / "session_logs" / "orvanta_61_word_completion_sessions.csv").substr(0, 5), "game,");
}

TEST(BuiltInFace, ShowsTheTitleAndTheBlankMark)
{
    // SDL_ttf must be started before a face is opened. This test goes straight to
    // `open_built_in_face`, so it does that itself.
    ASSERT_EQ(TTF_Init(), 0);
    const FontPtr face = open_built_in_face(49);
    ASSERT_TRUE(face);
    EXPECT_TRUE(shows_korean(face.get()));
    // The blank mark is no Hangul syllable, so `shows_korean` does not cover it.
    EXPECT_NE(TTF_GlyphIsProvided32(face.get(), 0x25CB), 0); // ○
}

} // namespace

TEST(Display, HeadlessDriverCountsOnlyWhenAskedFor)
{
    // `current` is the driver in use and `requested` the one asked for; null means none or unset.
    struct Case {
        const char* current;
        const char* requested;
        bool unrequested;
    };
    // A headless driver is accepted when the request names it, in either letter case and also
    // inside a comma-separated list. "dummyx" shows that whole names are compared, not beginnings.
    // A driver with a real display, such as x11 or wayland, is never reported, whatever was
    // requested.
    const std::vector<Case> cases{
        {"offscreen", nullptr, true}, // no DISPLAY: SDL fell back by itself
        {"dummy", nullptr, true},          {"offscreen", "", true},   {"offscreen", "x11", true},
        {"offscreen", "offscreen", false}, {"dummy", "DUMMY", false}, {"offscreen", "x11,offscreen", false},
        {"dummy", "dummyx", true},         {"x11", nullptr, false},   {"wayland", "x11", false},
        {nullptr, nullptr, false},
    };
    for (const Case& c : cases) {
        // Streaming a null `const char*` is undefined, hence the words in brackets for null
        // values.
        EXPECT_EQ(unrequested_headless_driver(c.current, c.requested), c.unrequested)
            << (c.current ? c.current : "(none)") << " / " << (c.requested ? c.requested : "(unset)");
    }
}

TEST(Display, TheMessageSaysWhichDisplayCouldNotBeReached)
{
    // The inner pair is DISPLAY and WAYLAND_DISPLAY, in that order. The message names only the
    // variables that hold something.
    const std::pair<std::pair<const char*, const char*>, const char*> cases[] = {
        {{nullptr, nullptr}, "(DISPLAY and WAYLAND_DISPLAY are unset)"},
        {{"", ""}, "(DISPLAY and WAYLAND_DISPLAY are unset)"},
        {{":99", nullptr}, "(DISPLAY=:99 could not be reached)"},
        {{nullptr, "wayland-0"}, "(WAYLAND_DISPLAY=wayland-0 could not be reached)"},
        {{":0", "wayland-1"}, "(DISPLAY=:0 and WAYLAND_DISPLAY=wayland-1 could not be reached)"},
    };
    for (const auto& [environment, why] : cases) {
        const std::string message = no_display_message(environment.first, environment.second);
        EXPECT_NE(message.find(why), std::string::npos) << message;
        EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << "one line";
    }
}

TEST(PerUserData, FollowsTheXdgBaseDirectoryRules)
{
    struct Case {
        const char* xdg_data_home;
        const char* home;
        std::optional<fs::path> base;
    };
    // An absolute XDG_DATA_HOME is taken as it is. Otherwise .local/share is added to an absolute
    // home, and without one there is no folder at all.
    const Case cases[] = {
        {"/data/own", "/home/halmeoni", fs::path("/data/own")},
        {nullptr, "/home/halmeoni", fs::path("/home/halmeoni/.local/share")},
        {"", "/home/halmeoni", fs::path("/home/halmeoni/.local/share")},           // empty counts as unset
        {"share/here", "/home/halmeoni", fs::path("/home/halmeoni/.local/share")}, // relative is invalid
        {nullptr, nullptr, std::nullopt},
        {"", "", std::nullopt},
        {nullptr, "home/relative", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(xdg_data_home(c.xdg_data_home, c.home), c.base)
            << (c.xdg_data_home ? c.xdg_data_home : "(unset)") << " / " << (c.home ? c.home : "(unset)");
    }
}

TEST(PerUserData, WithoutHomeThePasswordDatabasesHomeIsTaken)
{
    struct Case {
        const char* home;
        const char* password_database;
        const char* taken;
    };
    // An absolute HOME wins even when the database names another folder. Otherwise the database's
    // entry is taken, and null is the result when that holds nothing either.
    const Case cases[] = {
        {"/home/halmeoni", "/home/other", "/home/halmeoni"},
        {nullptr, "/home/halmeoni", "/home/halmeoni"}, // unset, as a service starts it
        {"", "/home/halmeoni", "/home/halmeoni"},      // empty
        {"relative", "/home/halmeoni", "/home/halmeoni"},
        {nullptr, nullptr, nullptr}, // no entry either: no home, never the install folder
        {nullptr, "", nullptr},
    };
    for (const Case& c : cases) {
        const char* taken = home_directory(c.home, c.password_database);
        // Comparing two `const char*` with EXPECT_EQ would compare addresses, so both become
        // strings, and null becomes "(none)".
        EXPECT_EQ(taken ? std::string(taken) : "(none)", c.taken ? std::string(c.taken) : "(none)")
            << (c.home ? c.home : "(unset)");
    }
}

TEST(FileReading, GivesTheAskedPartAndNothingWhenTheFileCannotBeRead)
{
    // A Korean name, as a player's folder may have, and more than one read's worth of bytes.
    const fs::path dir = fs::temp_directory_path() / ("jogakmal-read-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / path_from_utf8("기록.csv");
    std::string bytes;
    // The row numbers make the content differ from place to place, so a part read from a wrong
    // offset does not match. The \r\n ends would be changed by reading in text mode on Windows, so
    // equality also shows that bytes are read as they are.
    for (int i = 0; bytes.size() < 200'000; ++i) {
        bytes += std::to_string(i) + ",row\r\n";
    }
    std::ofstream(file, std::ios::binary) << bytes;

    struct Case {
        std::uintmax_t from;
        std::size_t max_bytes;
        std::string expected;
    };
    // SIZE_MAX asks for all that is left. An end worked out as from + max_bytes would wrap round:
    // in 64 bits 70'000 + SIZE_MAX is 69'999, before the start. An offset at or past the end gives
    // nothing.
    const Case cases[] = {
        {0, SIZE_MAX, bytes},
        {100, 10, bytes.substr(100, 10)},
        {70'000, SIZE_MAX, bytes.substr(70'000)},
        {bytes.size() - 5, SIZE_MAX, bytes.substr(bytes.size() - 5)},
        {bytes.size(), SIZE_MAX, ""},
        {bytes.size() + 10, SIZE_MAX, ""},
        {0, 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(read_file_part(file, c.from, c.max_bytes), c.expected) << c.from << " +" << c.max_bytes;
    }
    EXPECT_EQ(read_whole_file(file), bytes);
    EXPECT_EQ(read_whole_file(dir / "없는 파일.csv"), "");
    // On Linux a folder can be opened for reading and fails only at the first read, so a
    // successful open is not enough.
    EXPECT_EQ(read_whole_file(dir), "") << "a folder reads as nothing";
    fs::remove_all(dir);
}
