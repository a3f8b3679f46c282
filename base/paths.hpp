#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Paths cross into and out of SDL and the C library as UTF-8 on every platform.
// A narrow std::string would be read in the ANSI code page on Windows, which
// breaks a folder or user name in Korean letters.
[[nodiscard]] std::filesystem::path path_from_utf8(std::string_view utf8);
[[nodiscard]] std::string path_to_utf8(const std::filesystem::path& path);

// A regular file (following links) that can be opened without blocking: not a
// FIFO, a socket or a device.
[[nodiscard]] bool is_regular_file_path(const std::filesystem::path& path);

// The whole file (empty when it cannot be read); a file still growing gives what is there.
[[nodiscard]] std::string read_whole_file(const std::filesystem::path& file);

// At most max_bytes of the file from byte offset `from` on (empty when it cannot be read).
[[nodiscard]] std::string read_file_part(const std::filesystem::path& file, std::uintmax_t from,
                                         std::size_t max_bytes = SIZE_MAX);

// The base of per-user data by the XDG base directory rules: $XDG_DATA_HOME
// when it is an absolute path (empty or relative counts as unset), else
// $HOME/.local/share when HOME is an absolute path; none otherwise.
// The home to use: HOME when it is an absolute path, else the one the password
// database gives (a program started with HOME unset or empty, as a service or
// a carer's script may start it); null when neither is.
[[nodiscard]] const char* home_directory(const char* home_value, const char* password_database_home);
[[nodiscard]] std::optional<std::filesystem::path> xdg_data_home(const char* xdg_data_home_value, const char* home);
