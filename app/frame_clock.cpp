#include "app/frame_clock.hpp"

void FrameClock::tick(int fps)
{
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 now = SDL_GetPerformanceCounter();
    if (fps > 0 && last_tick != 0) {
        const Uint64 frame_ticks = frequency / static_cast<Uint64>(fps);
        const Uint64 elapsed = now - last_tick;
        if (elapsed < frame_ticks) {
            // Round the wait up to whole milliseconds, so passes never come faster than fps.
            const Uint64 remaining_ms = ((frame_ticks - elapsed) * 1000 + frequency - 1) / frequency;
            SDL_Delay(static_cast<Uint32>(remaining_ms));
        }
    }
    last_tick = SDL_GetPerformanceCounter();
}
