#include "app/banner.hpp"

#include "content/language.hpp"
#include "screens/platform_utils.hpp"

#include <cstdio>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

void print_banner()
{
#ifdef _WIN32
    // A windowed program has no console of its own (none flashes up beside the
    // game); started from a console, it writes its banner there, in UTF-8.
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        std::freopen("CONOUT$", "w", stdout);
    }
    SetConsoleOutputCP(CP_UTF8);
#endif
    // stdio, not iostreams: the browser build's download stays smaller.
    const std::string rule(60, '=');
    const std::string banner = rule + "\n" + std::string(GAME_TITLE) + "\n" + std::string(GAME_SUBTITLE) + "\n" + rule +
                               "\n" + "현재 플랫폼: " + get_platform() + "\n";
    std::fputs(banner.c_str(), stdout);
    std::fflush(stdout);
}
