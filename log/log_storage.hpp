#pragma once

#include "log/session_journal.hpp"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// What an append finds at the end of the file it appends to.
struct AppendTarget {
    bool empty = true;               // new, or left empty (by a crash between create and write)
    bool ends_with_line_end = false; // an editor may have left the last line open
    std::string head;                // the file's first bytes (up to APPEND_HEAD_BYTES): its header line
};

inline constexpr std::size_t APPEND_HEAD_BYTES = 4096;

// The bytes to append for the file's present state; none is a refusal.
using ComposeAppend = std::function<std::string(const AppendTarget&)>;
// A folder asked for only when the first one cannot take a file: it may have to be created.
using FallbackDir = std::function<std::optional<std::filesystem::path>()>;

// What the session log needs of the system it runs on: appends that two games
// never interleave, and journals that know which game still runs. The platform
// layer gives the real one for each system.
class LogStorage {
public:
    LogStorage() = default;
    virtual ~LogStorage() = default;
    LogStorage(const LogStorage&) = delete;
    LogStorage& operator=(const LogStorage&) = delete;
    LogStorage(LogStorage&&) = delete;
    LogStorage& operator=(LogStorage&&) = delete;

    // Appends the bytes that `compose` makes for the file's present state, in
    // one write, holding a lock on the file so two games never interleave or
    // both write a header. `compose` giving no bytes leaves the file as it is
    // and counts as a refusal (false): the file is not one that can take them.
    // Only a regular file is opened: a FIFO or a device in its place fails at
    // once instead of blocking the game. On failure the file is left as it was:
    // a partial write is cut back off, and a file this call created is removed
    // again (on Windows it stays, empty, and the next row starts it with its header).
    virtual bool append_whole_or_nothing(const std::filesystem::path& file, const ComposeAppend& compose) = 0;
    // The journals of `game_key`'s sessions, beside the log in `dir` (or in the fallback).
    virtual std::unique_ptr<JournalStore> journal_store(const std::string& game_key, const std::filesystem::path& dir,
                                                        FallbackDir fallback) = 0;
    // Rows were appended: where files live in memory (the browser), they go to
    // lasting storage now. Nothing to do elsewhere.
    virtual void rows_appended() {}
};
