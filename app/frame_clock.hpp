#pragma once

#include <SDL.h>

// Paces the frame loop. Passes that run late are not made up: timers count
// passes, so a slow machine only makes them last longer.
class FrameClock {
public:
    // Waits until at least 1/fps seconds have passed since the previous tick.
    void tick(int fps);

private:
    Uint64 last_tick = 0;
};
