#pragma once

#include <filesystem>

// The browser keeps files in memory: loads the session logs the page's store
// holds into `dir` (asynchronously; ready says when they are there).
void mount_persistent_dir(const std::filesystem::path& dir);
[[nodiscard]] bool persistent_dir_ready();
