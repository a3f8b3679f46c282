// Runs the suite headless: under ctest every test in a process of its own, or
// the whole suite in one process (nothing a test sets outlives it).

#include "tests/test_env.hpp"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#ifndef _WIN32
extern char** environ;
#endif

// Allocations that system libraries keep until exit by design.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\nleak:libdbus\nleak:libX11\nleak:libSDL2\n";
}

namespace {

// Each test starts as in a process of its own: SDL not started, and the
// environment as it was before the test (one may point SDL at a missing video
// driver, or at another home).
class FreshStartForEachTest : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo& /*test*/) override { before = current_environment(); }
    void OnTestEnd(const ::testing::TestInfo& /*test*/) override
    {
        while (TTF_WasInit() > 0) {
            TTF_Quit();
        }
        SDL_Quit();
        for (const auto& [name, value] : current_environment()) {
            if (!before.contains(name)) {
                unset_test_env(name.c_str());
            }
        }
        for (const auto& [name, value] : before) {
            set_test_env(name.c_str(), value.c_str());
        }
    }

private:
    static std::map<std::string, std::string> current_environment()
    {
        std::map<std::string, std::string> variables;
        for (char** entry = environ; entry && *entry; ++entry) {
            const std::string text = *entry;
            const std::size_t equals = text.find('=');
            if (equals != std::string::npos && equals > 0) {
                variables[text.substr(0, equals)] = text.substr(equals + 1);
            }
        }
        return variables;
    }

    std::map<std::string, std::string> before;
};

} // namespace

int main(int argc, char** argv)
{
    set_test_env("SDL_VIDEODRIVER", "dummy", false);
    set_test_env("SDL_AUDIODRIVER", "dummy", false);
    ::testing::InitGoogleTest(&argc, argv);
    // gtest takes ownership of its listeners.
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshStartForEachTest);
    return RUN_ALL_TESTS();
}
