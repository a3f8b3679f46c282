#include "app/frame_clock.hpp"

#include <algorithm>
#include <thread>

namespace {

FrameClock::TimeSource steady_time()
{
    return {[] { return std::chrono::time_point_cast<FrameClock::Duration>(std::chrono::steady_clock::now()); },
            [](FrameClock::TimePoint until) { std::this_thread::sleep_until(until); }};
}

} // namespace

FrameClock::FrameClock() : FrameClock(steady_time()) {}

FrameClock::FrameClock(TimeSource source) : time(std::move(source)) {}

void FrameClock::tick(int fps)
{
    const TimePoint now = time.now();
    if (fps <= 0 || !started) {
        started = true;
        due = now;
        return;
    }
    const TimePoint next = due + Duration(std::chrono::seconds(1)) / fps;
    if (now >= next) {
        // This pass ran late: the next one is due a whole period from now.
        due = now;
        return;
    }
    time.sleep_until(next);
    due = next;
}

bool FramePacer::pass_due(double now_ms)
{
    if (last_ms < 0.0) {
        last_ms = now_ms;
        return true;
    }
    // A hidden tab gets no callbacks for a while; what it missed is not made up.
    banked_ms += std::clamp(now_ms - last_ms, 0.0, period_ms * 2.0);
    last_ms = now_ms;
    // Callbacks jitter around the display's period: a callback a little early
    // still counts, and what it borrowed comes out of the next.
    constexpr double tolerance_ms = 1.0;
    if (banked_ms + tolerance_ms < period_ms) {
        return false;
    }
    // A pass uses one period. Of a long gap no more than one period is kept, or
    // the passes after a slow stretch would come at the display's rate until
    // the credit ran out (a feedback of 60 passes over in 0.4 s at 144 Hz).
    banked_ms = std::min(banked_ms - period_ms, period_ms);
    return true;
}
