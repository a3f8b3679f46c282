#pragma once

#include "log/log_storage.hpp"

#include <filesystem>
#include <memory>

// The log storage of the system the program was built for.
[[nodiscard]] std::shared_ptr<LogStorage> system_log_storage();

// This system's locked append (see LogStorage::append_whole_or_nothing).
bool append_whole_or_nothing(const std::filesystem::path& file, const ComposeAppend& compose);
