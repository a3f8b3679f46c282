#include "app/frame_clock.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace std::chrono;

namespace {

// A steady clock that moves only when the loop works or sleeps. Each sleep
// ends `overshoot` after the time asked for, as a real one does.
struct FakeTime {
    FrameClock::TimePoint now{};
    nanoseconds overshoot{};

    FrameClock::TimeSource source()
    {
        return {[this] { return now; },
                [this](FrameClock::TimePoint until) { now = std::max(now, until + overshoot); }};
    }
};

struct Pacing {
    int passes = 0;
    nanoseconds shortest_gap = nanoseconds::max();
};

// Runs passes of `work` each for ten simulated seconds.
Pacing run_for_ten_seconds(FakeTime& time, nanoseconds work)
{
    FrameClock clock(time.source());
    Pacing pacing;
    FrameClock::TimePoint last_start{};
    while (time.now < FrameClock::TimePoint(seconds(10))) {
        if (pacing.passes > 0) {
            pacing.shortest_gap = std::min(pacing.shortest_gap, time.now - last_start);
        }
        last_start = time.now;
        ++pacing.passes;
        time.now += work;
        clock.tick(60);
    }
    return pacing;
}

} // namespace

TEST(FrameClock, HoldsSixtyPassesASecondAgainstItsDeadline)
{
    struct Case {
        nanoseconds work;
        nanoseconds overshoot;
    };
    // Sleeps overshoot by up to a millisecond or more on a busy machine: the
    // next wait takes it back, so ten seconds still hold 600 passes.
    for (const Case c : {Case{milliseconds(2), nanoseconds(0)}, Case{milliseconds(5), microseconds(900)},
                         Case{milliseconds(12), microseconds(1500)}, Case{microseconds(100), microseconds(60)}}) {
        FakeTime time;
        time.overshoot = c.overshoot;
        const Pacing pacing = run_for_ten_seconds(time, c.work);
        EXPECT_GE(pacing.passes, 599) << c.work.count() << " ns of work, " << c.overshoot.count() << " ns over";
        EXPECT_LE(pacing.passes, 601) << c.work.count() << " ns of work, " << c.overshoot.count() << " ns over";
    }
}

TEST(FrameClock, LatePassIsNotMadeUp)
{
    // A machine too slow for 60 passes: each pass starts a whole pass after the last.
    FakeTime time;
    const Pacing slow = run_for_ten_seconds(time, milliseconds(30));
    EXPECT_EQ(slow.shortest_gap, milliseconds(30));

    // One pass of 100 ms among quick ones: the passes after it keep their period.
    FrameClock clock(time.source());
    time.now = {};
    clock.tick(60);
    time.now += milliseconds(100);
    clock.tick(60);
    const auto after_late = time.now;
    clock.tick(60);
    EXPECT_GE(time.now - after_late, nanoseconds(seconds(1)) / 60 - nanoseconds(1));
}

TEST(FramePacer, SixtyPassesASecondOnEveryDisplayRate)
{
    // The browser calls back at the display's rate, a little unevenly.
    for (const double hertz : {60.0, 75.0, 90.0, 120.0, 144.0, 240.0}) {
        FramePacer pacer(60);
        int passes = 0;
        const double period = 1000.0 / hertz;
        for (int frame = 0; frame * period < 10'000.0; ++frame) {
            const double jitter = 0.3 * std::sin(frame * 1.7);
            passes += pacer.pass_due(frame * period + jitter) ? 1 : 0;
        }
        EXPECT_NEAR(passes, 600, 2) << hertz << " Hz";
    }
    // A display slower than 60 Hz gets one pass per callback, never two.
    FramePacer pacer(60);
    int passes = 0;
    for (int frame = 0; frame < 590; ++frame) {
        passes += pacer.pass_due(frame * 1000.0 / 59.0) ? 1 : 0;
    }
    EXPECT_EQ(passes, 590);
}

TEST(FramePacer, HiddenTabDoesNotCatchUp)
{
    FramePacer pacer(60);
    for (int frame = 0; frame < 60; ++frame) {
        (void)pacer.pass_due(frame * 1000.0 / 144.0);
    }
    // Five seconds without callbacks, then one second at 144 Hz.
    const double back = 60 * 1000.0 / 144.0 + 5000.0;
    int passes = 0;
    for (int frame = 0; frame < 144; ++frame) {
        passes += pacer.pass_due(back + frame * 1000.0 / 144.0) ? 1 : 0;
    }
    EXPECT_LE(passes, 62);
}

TEST(FramePacer, WakesWhileWaitingBankNothingForLater)
{
    // A question waits: the loop is called ten times a second for a minute.
    // Then the feedback's passes come at the display's 144 Hz: still 60 a second.
    FramePacer pacer(60);
    double now = 0;
    for (int wake = 0; wake < 600; ++wake) {
        (void)pacer.pass_due(now);
        now += 100.0;
    }
    int passes = 0;
    for (int frame = 0; frame < 144; ++frame) {
        passes += pacer.pass_due(now + frame * 1000.0 / 144.0) ? 1 : 0;
    }
    EXPECT_NEAR(passes, 60, 2);
}
