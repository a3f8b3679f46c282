#pragma once

// True exactly in the browser build. Code that behaves differently in the two
// builds tests this constant, so both branches keep compiling everywhere.
#ifdef __EMSCRIPTEN__
inline constexpr bool IS_WEB_PLATFORM = true;
#else
inline constexpr bool IS_WEB_PLATFORM = false;
#endif

// A system-wide installation (the Debian package) reads its resources from a
// fixed data directory and writes the session log in each player's own data
// directory; a program run from its build tree or its own folder keeps both
// beside the executable.
#ifdef JOGAKMAL_DATA_DIR
inline constexpr const char* SYSTEM_DATA_DIR = JOGAKMAL_DATA_DIR;
#else
inline constexpr const char* SYSTEM_DATA_DIR = nullptr;
#endif
