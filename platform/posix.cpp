// What POSIX systems (Linux above all) do their own way.
#include "platform/system.hpp"

#include "base/paths.hpp"
#include "platform/shutdown_signals.hpp"

#include <SDL.h>

#include <cctype>
#include <cstdlib>
#include <memory>
#include <string>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <thread>
#include <unistd.h>
#include <vector>

#ifdef JOGAKMAL_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif
#ifdef JOGAKMAL_HAVE_X11
#include <X11/Xlib.h>
#endif

namespace fs = std::filesystem;

void prepare_process_for_display()
{
#ifdef __linux__
    // overwrite = 0 keeps a value the user set, even an empty one.
    setenv("SDL_AUDIODRIVER", "pulseaudio", 0);
#endif
}

std::FILE* open_file(const fs::path& path, const char* mode)
{
    return std::fopen(path.c_str(), mode);
}

std::function<std::chrono::steady_clock::time_point()> session_elapsed_clock()
{
    return [] { return std::chrono::steady_clock::now(); };
}

std::optional<fs::path> per_user_data_dir()
{
#ifdef __linux__
    // SDL would take XDG_DATA_HOME as it is: empty, it wrote to /jogakmal;
    // relative, under whatever folder the game was started from.
    const char* home = std::getenv("HOME");
    std::vector<char> entry_text(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (home_directory(home, nullptr) == nullptr) {
        ::getpwuid_r(::getuid(), &entry, entry_text.data(), entry_text.size(), &found);
    }
    const auto base =
        xdg_data_home(std::getenv("XDG_DATA_HOME"), home_directory(home, found ? found->pw_dir : nullptr));
    return base ? std::optional<fs::path>(*base / "jogakmal") : std::nullopt;
#else
    const std::unique_ptr<char, decltype(&SDL_free)> dir(SDL_GetPrefPath(nullptr, "jogakmal"), &SDL_free);
    return dir ? std::optional<fs::path>(path_from_utf8(dir.get())) : std::nullopt;
#endif
}

#ifdef JOGAKMAL_HAVE_FONTCONFIG
namespace {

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

} // namespace

std::optional<SystemFontFile> find_system_font(std::string_view name)
{
    if (name.empty() || FcInit() == FcFalse) {
        return std::nullopt;
    }
    using PatternPtr = std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>;
    const std::string family(name);
    PatternPtr pattern(FcPatternCreate(), &FcPatternDestroy);
    if (!pattern) {
        return std::nullopt;
    }
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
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
    for (int i = 0; FcPatternGetString(match.get(), FC_FAMILY, i, &found_family) == FcResultMatch; ++i) {
        named_face = named_face || same_family_name(name, reinterpret_cast<const char*>(found_family));
    }
    FcChar8* file = nullptr;
    if (!named_face || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) {
        return std::nullopt;
    }
    int index = 0;
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
    return SystemFontFile{fs::path(reinterpret_cast<const char*>(file)), index};
}
#else
std::optional<SystemFontFile> find_system_font(std::string_view /*name*/)
{
    return std::nullopt;
}
#endif

std::optional<CanvasMetrics> read_canvas_metrics()
{
    return std::nullopt;
}

// The desktops have no one switch for it that every toolkit honours: the
// settings screen is the way in.
bool system_asks_for_more_contrast()
{
    return false;
}

// ---------------------------------------------------------------------------
// Signals and the display connection

namespace {

// The write end of the waker's pipe, or -1: the handler's only way to wake a
// sleeping loop (write() is async-signal-safe; a lock-free atomic may be read there).
std::atomic<int> waker_fd{-1};
static_assert(std::atomic<int>::is_always_lock_free);

constexpr char WAKE_BYTE = 'w';
constexpr char STOP_BYTE = 's';

void note_shutdown_signal(int signal_number, siginfo_t* info, void* /*context*/)
{
    // Writing to a closed pipe (`jogakmal | true`, a closed terminal) raises
    // SIGPIPE in this very process; the write fails with EPIPE and the game goes
    // on. Only a SIGPIPE sent by someone else is a request to end.
    if (signal_number == SIGPIPE && (info == nullptr || info->si_code != SI_USER || info->si_pid == getpid())) {
        return;
    }
    note_shutdown_request();
    if (const int fd = waker_fd.load(); fd >= 0) {
        const int saved_errno = errno;
        [[maybe_unused]] const ssize_t written = write(fd, &WAKE_BYTE, 1);
        errno = saved_errno;
    }
}

#ifdef JOGAKMAL_HAVE_X11
int display_connection_lost(Display* /*display*/)
{
    run_display_lost_work();
    // Xlib ends the process itself if this handler returns, with exit code 1.
    std::_Exit(0);
}
#endif

} // namespace

void install_shutdown_signal_handlers()
{
    for (const int signal_number : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE}) {
        struct sigaction current {};
        if (sigaction(signal_number, nullptr, &current) != 0) {
            continue;
        }
        if (current.sa_handler == SIG_IGN && signal_number != SIGPIPE) {
            continue;
        }
        struct sigaction wanted {};
        wanted.sa_sigaction = note_shutdown_signal;
        wanted.sa_flags = SA_SIGINFO | SA_RESTART;
        sigemptyset(&wanted.sa_mask);
        sigaction(signal_number, &wanted, nullptr);
    }
    // SDL would otherwise turn SIGINT and SIGTERM into window-close events of its own.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
}

struct ShutdownWaker::Watch {
    int read_fd = -1;
    int write_fd = -1;
    std::thread reader;
};

ShutdownWaker::ShutdownWaker(std::function<void()> wake) : watch(std::make_unique<Watch>())
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        // Without a pipe the loop still sees the request when it next wakes.
        return;
    }
    watch->read_fd = fds[0];
    watch->write_fd = fds[1];
    watch->reader = std::thread([fd = fds[0], wake = std::move(wake)] {
        char byte = 0;
        while (true) {
            const ssize_t got = read(fd, &byte, 1);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0 || byte == STOP_BYTE) {
                return;
            }
            try {
                wake();
            } catch (...) {
            }
        }
    });
    waker_fd.store(fds[1]);
}

ShutdownWaker::~ShutdownWaker()
{
    if (watch->write_fd < 0) {
        return;
    }
    waker_fd.store(-1);
    while (write(watch->write_fd, &STOP_BYTE, 1) < 0 && errno == EINTR) {
    }
    watch->reader.join();
    close(watch->read_fd);
    close(watch->write_fd);
}

void watch_display_connection()
{
#ifdef JOGAKMAL_HAVE_X11
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && std::strcmp(driver, "x11") == 0) {
        XSetIOErrorHandler(display_connection_lost);
    }
#endif
}
