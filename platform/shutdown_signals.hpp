#pragma once

#include <functional>
#include <memory>

// The endings of a run that the program can observe besides a window close:
// signals (terminal closed, logout, kill, alarm...) and a lost connection to the
// display. Each ends the run the way a window close does, so the open session
// is finished as "stopped" exactly once and the program exits with code 0.

// Installs handlers for SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2,
// SIGALRM and SIGPIPE. A signal the program was started with ignored stays
// ignored (nohup, a background job's SIGINT). Call before SDL starts, so SDL
// keeps its own hands off SIGINT and SIGTERM.
void install_shutdown_signal_handlers();

// A signal asked the program to end.
[[nodiscard]] bool shutdown_requested();

// The display server went away (or killed our connection). Xlib gives no way
// back to the frame loop, so `finish` runs right there and the process ends with
// exit code 0. Does nothing unless SDL runs on X11.
void on_display_connection_lost(std::function<void()> finish);

// While it lives, a request to end also wakes a frame loop that sleeps until the
// next event: `wake` runs on a thread of its own (never inside a signal handler)
// once per request. Only POSIX systems have signals; elsewhere it does nothing.
class ShutdownWaker {
public:
    explicit ShutdownWaker(std::function<void()> wake);
    ~ShutdownWaker();
    ShutdownWaker(const ShutdownWaker&) = delete;
    ShutdownWaker& operator=(const ShutdownWaker&) = delete;
    ShutdownWaker(ShutdownWaker&&) = delete;
    ShutdownWaker& operator=(ShutdownWaker&&) = delete;

private:
    struct Watch;
    std::unique_ptr<Watch> watch;
};

// For the system's own file (platform/posix.cpp and the others): a signal
// handler's note that the program is asked to end (async-signal-safe), and
// the work to run when the display connection is lost.
void note_shutdown_request();
void run_display_lost_work();
// Per system: watches the display connection (X11) for the work above.
void watch_display_connection();
