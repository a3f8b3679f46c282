#include "app/banner.hpp"

#include "app/platform_utils.hpp"
#include "screens/language.hpp"

#include <iostream>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

void print_banner()
{
#ifdef _WIN32
    SetConsoleOutputCP(CP_UTF8);
#endif
    const std::string rule(60, '=');
    std::cout << rule << '\n'
              << GAME_TITLE << '\n'
              << GAME_SUBTITLE << '\n'
              << rule << '\n'
              << "현재 플랫폼: " << get_platform() << '\n'
              << std::flush;
}
