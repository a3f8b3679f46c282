#pragma once

// Environment variables for tests, on POSIX and on Windows (where the C
// runtime has _putenv_s instead of setenv, and an empty value removes the name).

#include <cstdlib>

#ifdef _WIN32
#include <string>
#endif

inline void set_test_env(const char* name, const char* value, bool overwrite = true)
{
#ifdef _WIN32
    if (overwrite || std::getenv(name) == nullptr) {
        _putenv_s(name, value);
    }
#else
    setenv(name, value, overwrite ? 1 : 0);
#endif
}

inline void unset_test_env(const char* name)
{
#ifdef _WIN32
    _putenv_s(name, "");
#else
    unsetenv(name);
#endif
}
