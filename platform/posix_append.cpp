// Locked appends on POSIX systems (and in the browser's in-memory files).
#include "platform/system_log_storage.hpp"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Opens the log file for appending: O_NONBLOCK so that a FIFO in its place
// cannot block the open, then only a regular file is kept.
int open_regular_for_append(const fs::path& file, bool& created)
{
    constexpr int flags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK;
    int fd = ::open(file.c_str(), flags | O_CREAT | O_EXCL, 0644);
    created = fd >= 0;
    if (fd < 0 && errno == EEXIST) {
        fd = ::open(file.c_str(), flags);
    }
    if (fd < 0) {
        return -1;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

AppendTarget inspect_end(const fs::path& file, off_t size)
{
    AppendTarget target;
    target.empty = size == 0;
    if (!target.empty) {
        // The append descriptor cannot read; a second one reads the first bytes and the last.
        const int reader = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        char last = 0;
        target.ends_with_line_end =
            reader >= 0 && ::pread(reader, &last, 1, size - 1) == 1 && (last == '\n' || last == '\r');
        if (reader >= 0) {
            target.head.resize(std::min<std::size_t>(APPEND_HEAD_BYTES, static_cast<std::size_t>(size)));
            const ssize_t got = ::pread(reader, target.head.data(), target.head.size(), 0);
            target.head.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
            ::close(reader);
        }
    }
    return target;
}

// Opens the log and waits for its lock: two games finishing at once take
// turns, and each sees the other's row. The game before may have removed the
// file meanwhile (it made it and could not fill it); then it is opened again,
// so that no row goes into a removed file.
int open_and_lock(const fs::path& file, bool& created)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int fd = open_regular_for_append(file, created);
        if (fd < 0) {
            return -1;
        }
        while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        struct stat status {};
        if (::fstat(fd, &status) == 0 && status.st_nlink > 0) {
            return fd;
        }
        ::close(fd);
    }
    return -1;
}

void sync_to_disk(int fd)
{
    while (::fsync(fd) != 0 && errno == EINTR) {
    }
}

void sync_folder(const fs::path& folder)
{
    const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        sync_to_disk(dir);
        ::close(dir);
    }
}

} // namespace

bool append_whole_or_nothing(const fs::path& file, const ComposeAppend& compose)
{
    bool created = false;
    const int fd = open_and_lock(file, created);
    if (fd < 0) {
        return false;
    }
    struct stat before {};
    bool whole = ::fstat(fd, &before) == 0;
    if (whole) {
        const std::string bytes = compose(inspect_end(file, before.st_size));
        ssize_t written = -1;
        do {
            written = bytes.empty() ? -1 : ::write(fd, bytes.data(), bytes.size());
        } while (written < 0 && errno == EINTR);
        whole = written == static_cast<ssize_t>(bytes.size());
        if (!whole && written > 0) {
            // A full disk took part of the row: cut it off so the next row starts clean.
            [[maybe_unused]] const int cut = ::ftruncate(fd, before.st_size);
        }
    }
    if (whole) {
        // On the disk before the session's journal goes, and so is a new
        // log's name in its folder: after a power cut the row or its journal
        // is there, never neither (nor a line of NULs where the row was).
        sync_to_disk(fd);
        if (created) {
            sync_folder(file.parent_path());
        }
    }
    if (!whole && created) {
        std::error_code ignored;
        fs::remove(file, ignored);
    }
    ::close(fd);
    return whole;
}
