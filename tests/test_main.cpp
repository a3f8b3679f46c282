// Runs the suite headless. ctest starts every test in a process of its own:
// the screen size is fixed once per process, and some tests fix it differently.

#include <gtest/gtest.h>

#include <cstdlib>

// Allocations that system libraries keep until exit by design.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\nleak:libdbus\nleak:libX11\nleak:libSDL2\n";
}

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
