// Runs the suite headless. ctest starts every test in a process of its own:
// the screen size is fixed once per process, and some tests fix it differently,
// so many tests in one process would fail for no fault of the game.

#include "tests/test_env.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

// Allocations that system libraries keep until exit by design.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\nleak:libdbus\nleak:libX11\nleak:libSDL2\n";
}

namespace {

// Refuses, before anything runs, a selection of more than one test.
class OneTestPerProcess : public ::testing::EmptyTestEventListener {
    void OnTestIterationStart(const ::testing::UnitTest& unit_test, int /*iteration*/) override
    {
        if (unit_test.test_to_run_count() > 1) {
            std::fprintf(stderr,
                         "jogakmal_tests runs one test per process (each fixes its own screen size).\n"
                         "Run the suite with:  ctest --test-dir build\n"
                         "or one test with:    %s --gtest_filter=Suite.Name\n"
                         "(%d tests were selected; nothing was run)\n",
                         "jogakmal_tests", unit_test.test_to_run_count());
            std::fflush(stderr);
            std::_Exit(2);
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    set_test_env("SDL_VIDEODRIVER", "dummy", false);
    set_test_env("SDL_AUDIODRIVER", "dummy", false);
    ::testing::InitGoogleTest(&argc, argv);
    // gtest takes ownership of its listeners.
    ::testing::UnitTest::GetInstance()->listeners().Append(new OneTestPerProcess);
    return RUN_ALL_TESTS();
}
