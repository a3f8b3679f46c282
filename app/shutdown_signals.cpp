#include "app/shutdown_signals.hpp"

#include <SDL.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
#include <unistd.h>
#endif
#ifdef JOGAKMAL_HAVE_X11
#include <X11/Xlib.h>
#endif

namespace {

// Written by a signal handler, read by the frame loop: the one kind of state a
// handler may touch.
volatile std::sig_atomic_t shutdown_signal = 0;

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
void note_shutdown_signal(int signal_number, siginfo_t* info, void* /*context*/)
{
    // Writing to a closed pipe (`jogakmal | true`, a closed terminal) raises
    // SIGPIPE in this very process; the write fails with EPIPE and the game goes
    // on. Only a SIGPIPE sent by someone else is a request to end.
    if (signal_number == SIGPIPE && (info == nullptr || info->si_code != SI_USER || info->si_pid == getpid())) {
        return;
    }
    shutdown_signal = 1;
}
#endif

// The work to do when the display connection is lost; set once, after the game exists.
std::function<void()>& display_lost_work()
{
    static std::function<void()> work;
    return work;
}

#ifdef JOGAKMAL_HAVE_X11
int display_connection_lost(Display* /*display*/)
{
    if (const auto& finish = display_lost_work()) {
        try {
            finish();
        } catch (...) {
        }
    }
    // Xlib ends the process itself if this handler returns, with exit code 1.
    std::_Exit(0);
}
#endif

} // namespace

void install_shutdown_signal_handlers()
{
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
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
#endif
}

bool shutdown_requested()
{
    return shutdown_signal != 0;
}

void on_display_connection_lost(std::function<void()> finish)
{
    display_lost_work() = std::move(finish);
#ifdef JOGAKMAL_HAVE_X11
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && std::strcmp(driver, "x11") == 0) {
        XSetIOErrorHandler(display_connection_lost);
    }
#endif
}
