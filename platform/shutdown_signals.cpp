#include "platform/shutdown_signals.hpp"

#include <csignal>

namespace {

// Written by a signal handler, read by the frame loop: the one kind of state a
// handler may touch.
volatile std::sig_atomic_t shutdown_signal = 0;

// The work to do when the display connection is lost; set once, after the game exists.
std::function<void()>& display_lost_work()
{
    static std::function<void()> work;
    return work;
}

} // namespace

void note_shutdown_request()
{
    shutdown_signal = 1;
}

bool shutdown_requested()
{
    return shutdown_signal != 0;
}

void on_display_connection_lost(std::function<void()> finish)
{
    display_lost_work() = std::move(finish);
    watch_display_connection();
}

void run_display_lost_work()
{
    if (const auto& finish = display_lost_work()) {
        try {
            finish();
        } catch (...) {
        }
    }
}
