#pragma once

#include "base/pointer_math.hpp"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// What each system does its own way. One file per system gives these:
// platform/posix.cpp, platform/windows.cpp, platform/browser.cpp.

// Called once by game construction, right before SDL is started.
void prepare_process_for_display();

// fopen for a path, wide on Windows.
[[nodiscard]] std::FILE* open_file(const std::filesystem::path& path, const char* mode);

// Writes `text` as the whole of `target`, through a new file moved over it once
// on disk, so a crash or a power cut leaves the old file or the whole new one.
[[nodiscard]] bool replace_file(const std::filesystem::path& target, std::string_view text);
// What replace_file last wrote as `target`; empty when there is none or it cannot be read.
[[nodiscard]] std::string read_replaced_file(const std::filesystem::path& target);

// Whether the person asked their system for more contrast (in the browser:
// prefers-contrast: more, or forced colours).
[[nodiscard]] bool system_asks_for_more_contrast();

// The per-user data directory (created if missing), for files the program's own
// directory cannot hold, as in a read-only installation.
[[nodiscard]] std::optional<std::filesystem::path> per_user_data_dir();
// What a session's duration is measured with: a clock never put back, or none
// where the system's cannot be relied on while a session must still end (the
// row then takes the wall clock's difference, never below 0).
[[nodiscard]] std::function<std::chrono::steady_clock::time_point()> session_elapsed_clock();

struct SystemFontFile {
    std::filesystem::path path;
    long face_index = 0;
};

// The file of the installed face of that name, when the system has one.
[[nodiscard]] std::optional<SystemFontFile> find_system_font(std::string_view name);

// The host page's canvas metrics (the browser build); none elsewhere.
[[nodiscard]] std::optional<CanvasMetrics> read_canvas_metrics();
