#pragma once

#include <chrono>
#include <functional>

// Paces the frame loop against a high-resolution deadline. Each pass is due one
// period after the previous one was due, so a sleep that overshoots a little is
// taken back from the next wait and the average stays at the rate. A pass that
// runs late is not made up: timers count passes, so a slow machine only makes
// them last longer, never shorter.
class FrameClock {
public:
    using Duration = std::chrono::nanoseconds;
    using TimePoint = std::chrono::time_point<std::chrono::steady_clock, Duration>;
    // Where the clock reads the time and how it waits; tests inject a fake one.
    struct TimeSource {
        std::function<TimePoint()> now;
        std::function<void(TimePoint)> sleep_until;
    };

    FrameClock();
    explicit FrameClock(TimeSource source);

    // Waits until the next pass is due at `fps` passes a second.
    void tick(int fps);

private:
    TimeSource time;
    TimePoint due{};
    bool started = false;
};

// The browser build is called back by the display at its own rate (60, 75, 90,
// 120, 144 Hz...). `FramePacer` decides, per callback, whether a pass runs: at
// most one per callback and on average `fps` a second, by an accumulator of time.
class FramePacer {
public:
    explicit FramePacer(int fps) : period_ms(1000.0 / fps) {}

    // `now_ms` is the callback's time stamp; true when a pass is due.
    [[nodiscard]] bool pass_due(double now_ms);

private:
    double period_ms;
    double banked_ms = 0.0;
    double last_ms = -1.0;
};
