// How a game on a POSIX system holds its own journal: locked (flock) for as
// long as it runs, so the lock goes however the game ends. Whole files (the
// settings) are replaced the same way, through a new file moved over the old.
#include "base/paths.hpp"
#include "platform/file_journal_store.hpp"
#include "platform/system.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

unsigned long current_process_id()
{
    return static_cast<unsigned long>(::getpid());
}

void FileJournalStore::release()
{
    if (own_fd >= 0) {
        ::close(own_fd);
    }
    own_fd = -1;
}

namespace {

// Writes `text` to a new file beside `target`, locked and synced, and renames it
// over `target`. Gives the new file's descriptor (still locked), or -1.
int replace_locked(const fs::path& target, std::string_view text)
{
    const fs::path temporary = fs::path(target).concat(".new");
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        return -1;
    }
    bool written = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    std::size_t done = 0;
    while (written && done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        written = n > 0;
        done += written ? static_cast<std::size_t>(n) : 0;
    }
    // Synced before the rename, so a power cut leaves the old journal or the whole new one.
    if (!written || ::fsync(fd) != 0 || ::rename(temporary.c_str(), target.c_str()) != 0) {
        ::close(fd);
        ::unlink(temporary.c_str());
        return -1;
    }
    return fd;
}

std::string read_all(int fd)
{
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return text;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
}

} // namespace

void FileJournalStore::save(std::string_view text)
{
    // The file keeps its name for the session: the first directory that takes it.
    if (own_file.empty()) {
        const std::string name = new_journal_name(game_key);
        const auto try_in = [&](const fs::path& where) {
            std::error_code ignored;
            fs::create_directories(where, ignored);
            const int fd = replace_locked(where / name, text);
            if (fd >= 0) {
                own_file = where / name;
                own_fd = fd;
            }
            return fd >= 0;
        };
        if (!try_in(dir) && fallback) {
            if (const auto other = fallback()) {
                try_in(*other);
            }
        }
        return;
    }
    const int fd = replace_locked(own_file, text);
    if (fd >= 0) {
        release();
        own_fd = fd;
    }
}

void FileJournalStore::settle_one(const fs::path& path, const Settle& settle) const
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        return;
    }
    struct stat opened {};
    struct stat named {};
    // Locked: a running game owns it. Replaced meanwhile: look again next start.
    const bool ours = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
                      ::stat(path.c_str(), &named) == 0 && opened.st_ino == named.st_ino &&
                      opened.st_dev == named.st_dev;
    if (ours && settle(read_all(fd))) {
        ::unlink(path.c_str());
    }
    ::close(fd);
}

bool replace_file(const fs::path& target, std::string_view text)
{
    const int fd = replace_locked(target, text);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    return true;
}

std::string read_replaced_file(const fs::path& target)
{
    std::error_code error;
    if (fs::is_regular_file(target, error)) {
        // A copy left by a kill between its write and its rename: the file it
        // was to replace is whole, so the copy goes, unless a running game is
        // writing it now (it holds the copy's lock).
        const fs::path stale = fs::path(target).concat(".new");
        const int fd = ::open(stale.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd >= 0) {
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
                ::unlink(stale.c_str());
            }
            ::close(fd);
        }
    }
    return read_whole_file(target);
}
