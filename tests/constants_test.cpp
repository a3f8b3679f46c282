#include "app/constants.hpp"
#include "tests/test_env.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

struct DisplayCase {
    int display_w;
    int display_h;
    int usable_w;
    int usable_h;
    int screen_w;
    int screen_h;
};

TEST(ScreenSize, FollowsTheDisplayAndFitsItsUsableArea)
{
    const DisplayCase cases[] = {
        {1920, 1080, 1920, 1080, 1440, 900},
        {1920, 1080, 1920, 1040, 1440, 900}, // a task bar leaves room enough
        {3840, 2160, 3840, 2160, 1440, 900},
        {1600, 900, 1600, 900, 1440, 810},
        {1280, 1024, 1280, 1024, 1220, 900},
        // Small displays: the window fits under a title bar, never taller than the screen.
        {1366, 768, 1366, 768, 1306, 728},
        {1366, 768, 1366, 736, 1306, 696}, // a panel at the top
        {1280, 720, 1280, 720, 1220, 680},
        {1280, 720, 1280, 680, 1220, 640},
        {1024, 768, 1024, 768, 1024, 728},
        // Below what the game can lay out, it keeps its least size.
        {800, 600, 800, 600, 1024, 600},
    };
    for (const auto& c : cases) {
        const auto [w, h] = screen_size_for_display(c.display_w, c.display_h, c.usable_w, c.usable_h);
        EXPECT_EQ(w, c.screen_w) << c.display_w << "x" << c.display_h << " using " << c.usable_w << "x" << c.usable_h;
        EXPECT_EQ(h, c.screen_h) << c.display_w << "x" << c.display_h << " using " << c.usable_w << "x" << c.usable_h;
    }
}

TEST(ScreenSize, FontSizesFollowTheHeight)
{
    const ScreenSettings cases[] = {
        {1100, 740, 55, 40, 28}, {1024, 728, 54, 40, 28}, {1440, 800, 60, 44, 30},
        {1440, 810, 60, 44, 30}, {1440, 900, 67, 49, 34},
    };
    for (const auto& expected : cases) {
        EXPECT_EQ(settings_for_screen(expected.width, expected.height), expected) << expected.height;
    }
}

TEST(ScreenSize, FontSizesNeverFallBelowTheirFloors)
{
    const ScreenSettings tiny = settings_for_screen(100, 100);
    EXPECT_EQ(tiny.font_large, 52);
    EXPECT_EQ(tiny.font_medium, 38);
    EXPECT_EQ(tiny.font_small, 28);
}

TEST(ScreenSize, UnreadableDisplayGivesTheDefaultSize)
{
    set_test_env("SDL_VIDEODRIVER", "no-such-driver");
    EXPECT_EQ(get_optimal_screen_size(), std::make_pair(1440, 900));
}

TEST(Settings, ComeFromTheDisplay)
{
    // SDL's dummy driver reports a 1024 x 768 desktop: the window fits it.
    const ScreenSettings dummy = load_settings();
    EXPECT_EQ(dummy, (ScreenSettings{1024, 728, 54, 40, 28}));

    set_test_env("SDL_VIDEODRIVER", "no-such-driver");
    SDL_Quit();
    EXPECT_EQ(load_settings(), DEFAULT_SCREEN_SETTINGS) << "a display that cannot be read gives 1440 x 900";
    EXPECT_EQ(DEFAULT_SCREEN_SETTINGS, (ScreenSettings{1440, 900, 67, 49, 34}));
}

} // namespace
