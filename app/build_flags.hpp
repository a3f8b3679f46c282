#pragma once

// True exactly in the browser build. Code that behaves differently in the two
// builds tests this constant, so both branches keep compiling everywhere.
#ifdef __EMSCRIPTEN__
inline constexpr bool IS_WEB_PLATFORM = true;
#else
inline constexpr bool IS_WEB_PLATFORM = false;
#endif
