#include "log/session_journal.hpp"

#include "app/platform_utils.hpp"
#include "log/session_records.hpp"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <system_error>

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#define JOGAKMAL_POSIX_JOURNAL 1
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#ifdef _WIN32
#include <windows.h>
#endif

namespace fs = std::filesystem;

namespace {

constexpr std::string_view METRIC_PREFIX = "metric.";
constexpr std::string_view JOURNAL_SUFFIX = ".journal";

std::optional<long long> parse_integer(std::string_view text)
{
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

LocalTime from_microseconds(long long count)
{
    return LocalTime(std::chrono::microseconds(count));
}

// A text field of the journal may hold anything but a line break.
bool one_line(std::string_view text)
{
    return text.find_first_of("\r\n") == std::string_view::npos;
}

} // namespace

std::string encode_journal(const JournalRecord& record)
{
    std::ostringstream out;
    out << "game=" << record.game_key << '\n'
        << "started_at=" << record.started_at.time_since_epoch().count() << '\n'
        << "last_answer_at=" << record.last_answer_at.time_since_epoch().count() << '\n'
        << "language=" << record.language << '\n';
    for (const auto& [key, value] : record.metrics) {
        out << METRIC_PREFIX << key << '=' << value << '\n';
    }
    // The last line proves the text is whole.
    out << "end\n";
    return out.str();
}

std::optional<JournalRecord> decode_journal(std::string_view text)
{
    JournalRecord record;
    bool has_game = false;
    bool has_start = false;
    bool has_answer = false;
    bool ended = false;
    while (!text.empty()) {
        const std::size_t line_end = text.find('\n');
        if (line_end == std::string_view::npos || ended) {
            return std::nullopt; // a cut-off last line, or text after the end
        }
        const std::string_view line = text.substr(0, line_end);
        text.remove_prefix(line_end + 1);
        if (line == "end") {
            ended = true;
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            return std::nullopt;
        }
        const std::string_view key = line.substr(0, equals);
        const std::string_view value = line.substr(equals + 1);
        if (key == "game") {
            record.game_key = std::string(value);
            has_game = !value.empty();
        } else if (key == "language") {
            record.language = std::string(value);
        } else if (key == "started_at" || key == "last_answer_at") {
            const auto count = parse_integer(value);
            if (!count) {
                return std::nullopt;
            }
            (key == "started_at" ? record.started_at : record.last_answer_at) = from_microseconds(*count);
            (key == "started_at" ? has_start : has_answer) = true;
        } else if (key.starts_with(METRIC_PREFIX) && key.size() > METRIC_PREFIX.size()) {
            const auto count = parse_integer(value);
            if (!count) {
                return std::nullopt;
            }
            record.metrics[std::string(key.substr(METRIC_PREFIX.size()))] = *count;
        } else {
            return std::nullopt;
        }
    }
    if (!ended || !has_game || !has_start || !has_answer || !one_line(record.language)) {
        return std::nullopt;
    }
    return record;
}

// ---------------------------------------------------------------------------
// Files

FileJournalStore::FileJournalStore(std::string key, fs::path journal_dir, FallbackDir fallback_dir)
    : game_key(std::move(key)), dir(std::move(journal_dir)), fallback(std::move(fallback_dir))
{
}

std::vector<fs::path> folder_and_fallback(const fs::path& dir, const std::function<std::optional<fs::path>()>& fallback)
{
    std::vector<fs::path> dirs{dir};
    if (fallback) {
        if (auto other = fallback()) {
            dirs.push_back(std::move(*other));
        }
    }
    return dirs;
}

std::vector<fs::path> FileJournalStore::dirs_to_search() const
{
    return folder_and_fallback(dir, fallback);
}

FileJournalStore::~FileJournalStore()
{
    release();
}

void FileJournalStore::leave_behind()
{
    own_file.clear();
    release();
}

void FileJournalStore::release()
{
#ifdef JOGAKMAL_POSIX_JOURNAL
    if (own_fd >= 0) {
        ::close(own_fd);
    }
#endif
#ifdef _WIN32
    if (own_claim) {
        CloseHandle(own_claim);
    }
#endif
    own_fd = -1;
    own_claim = nullptr;
}

void FileJournalStore::discard()
{
    if (!own_file.empty()) {
        std::error_code ignored;
        fs::remove(own_file, ignored);
        own_file.clear();
    }
    release();
}

namespace {

// A name no other game's journal has: the process and a random number.
std::string new_journal_name(const std::string& game_key)
{
#if defined(JOGAKMAL_POSIX_JOURNAL)
    const auto process = static_cast<unsigned long>(::getpid());
#elif defined(_WIN32)
    const auto process = static_cast<unsigned long>(GetCurrentProcessId());
#else
    const unsigned long process = 0;
#endif
    return game_key + "_open_session." + std::to_string(process) + "." + std::to_string(std::random_device{}()) +
           std::string(JOURNAL_SUFFIX);
}

} // namespace

void FileJournalStore::list_left_behind()
{
    listed = other_journals();
    std::reverse(listed.begin(), listed.end());
}

bool FileJournalStore::settle_next(const Settle& settle)
{
    if (listed.empty()) {
        return false;
    }
    const fs::path path = std::move(listed.back());
    listed.pop_back();
    settle_one(path, settle);
    return true;
}

std::vector<fs::path> FileJournalStore::other_journals() const
{
    const std::string prefix = game_key + "_open_session.";
    std::vector<fs::path> found;
    for (const fs::path& searched : dirs_to_search()) {
        std::error_code error;
        for (fs::directory_iterator entry(searched, error), end; !error && entry != end; entry.increment(error)) {
            const std::string name = path_to_utf8(entry->path().filename());
            if (name.starts_with(prefix) && name.ends_with(JOURNAL_SUFFIX) && entry->path() != own_file) {
                found.push_back(entry->path());
            }
        }
    }
    return found;
}

#ifdef JOGAKMAL_POSIX_JOURNAL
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
#elif defined(_WIN32)
namespace {

// A running game owns its journal by holding "<journal>.owner" open, shared
// with no one. Windows closes the file however the game ends, and so deletes
// it; a journal whose owner file can be opened has been left behind. (Windows
// will not rename over a file someone holds open, so the journal itself is
// never held open for long.)
HANDLE claim(const fs::path& journal)
{
    const fs::path owner = fs::path(journal).concat(".owner");
    const HANDLE handle = CreateFileW(owner.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

// Writes `text` to a new file beside `target` and moves it over `target`, on
// disk before the move, so a power cut leaves the old journal or the whole new one.
bool replace_whole(const fs::path& target, std::string_view text)
{
    const fs::path temporary = fs::path(target).concat(".new");
    const HANDLE handle =
        CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return false;
    }
    DWORD written = 0;
    const bool whole = WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
                       written == text.size() && FlushFileBuffers(handle);
    CloseHandle(handle);
    if (!whole || !MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileW(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace

void FileJournalStore::save(std::string_view text)
{
    if (!own_file.empty()) {
        replace_whole(own_file, text);
        return;
    }
    // Claimed before it exists, so no other game ever sees it unowned.
    const std::string name = new_journal_name(game_key);
    const auto try_in = [&](const fs::path& where) {
        std::error_code ignored;
        fs::create_directories(where, ignored);
        const HANDLE owner = claim(where / name);
        if (!owner) {
            return false;
        }
        if (!replace_whole(where / name, text)) {
            CloseHandle(owner);
            return false;
        }
        own_file = where / name;
        own_claim = owner;
        return true;
    };
    if (!try_in(dir) && fallback) {
        if (const auto other = fallback()) {
            try_in(*other);
        }
    }
}

void FileJournalStore::settle_one(const fs::path& path, const Settle& settle) const
{
    std::error_code error;
    // Taken: a running game owns it.
    const HANDLE owner = fs::is_regular_file(path, error) ? claim(path) : nullptr;
    if (!owner) {
        return;
    }
    if (settle(read_whole_file(path))) {
        DeleteFileW(path.c_str());
    }
    CloseHandle(owner);
}
#else
// Without POSIX locks: the same files, replaced by a rename, without an owner's lock.
void FileJournalStore::save(std::string_view text)
{
    const auto write_to = [&text](const fs::path& target) {
        const fs::path temporary = fs::path(target).concat(".new");
        {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out.write(text.data(), static_cast<std::streamsize>(text.size()));
            if (!out.flush()) {
                return false;
            }
        }
        std::error_code error;
        fs::rename(temporary, target, error);
        return !error;
    };
    if (!own_file.empty()) {
        write_to(own_file);
        return;
    }
    const std::string name = new_journal_name(game_key);
    for (const fs::path& where : dirs_to_search()) {
        std::error_code ignored;
        fs::create_directories(where, ignored);
        if (write_to(where / name)) {
            own_file = where / name;
            return;
        }
    }
}

void FileJournalStore::settle_one(const fs::path& path, const Settle& settle) const
{
    std::error_code error;
    if (!fs::is_regular_file(path, error)) {
        return;
    }
    if (settle(read_whole_file(path))) {
        fs::remove(path, error);
    }
}
#endif

// ---------------------------------------------------------------------------
// The browser

#ifdef __EMSCRIPTEN__
namespace {

// clang-format off
// Each tab has its own key; the host page holds a Web Lock named after the tab
// for as long as the tab lives and lists the tabs alive at start-up
// (Module.jogakmalLiveTabs), so a second tab leaves the first one's journal alone.
EM_JS(void, jogakmal_journal_save, (const char* key, const char* text), {
    try {
        localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
    } catch (e) {
    }
});
// The row was appended in memory; the journal goes once the row is stored for good.
EM_JS(void, jogakmal_journal_discard, (const char* key), {
    var name = UTF8ToString(key);
    Module.jogakmalLogStore.persist().then(function(stored) {
        if (stored) {
            try {
                localStorage.removeItem(name);
            } catch (e) {
            }
        }
    });
});
// The JS functions below that hand a text to C write it into the buffer given
// (with its terminating zero) and return the bytes it needs, so C can retry larger.
EM_JS(void, jogakmal_journal_move, (const char* from, const char* to), {
    try {
        var text = localStorage.getItem(UTF8ToString(from));
        if (text != null) {
            localStorage.setItem(UTF8ToString(to), text);
            localStorage.removeItem(UTF8ToString(from));
        }
    } catch (e) {
    }
});
EM_JS(int, jogakmal_journal_tab_key, (const char* prefix, char* out, int size), {
    var tab = Module.jogakmalTabId;
    if (!tab) {
        tab = Date.now().toString(36) + Math.random().toString(36).slice(2);
        Module.jogakmalTabId = tab;
    }
    var text = UTF8ToString(prefix) + tab;
    stringToUTF8(text, out, size);
    return lengthBytesUTF8(text) + 1;
});
// The keys of journals whose tab is gone, separated by line feeds.
EM_JS(int, jogakmal_journal_left_behind, (const char* prefix, const char* own, char* out, int size), {
    var start = UTF8ToString(prefix);
    var mine = UTF8ToString(own);
    var live = Module.jogakmalLiveTabs || [];
    var keys = [];
    try {
        for (var i = 0; i < localStorage.length; i++) {
            var key = localStorage.key(i);
            if (key && key.indexOf(start) == 0 && key != mine && live.indexOf(key.slice(start.length)) < 0) {
                keys.push(key);
            }
        }
    } catch (e) {
    }
    var text = keys.join("\n");
    stringToUTF8(text, out, size);
    return lengthBytesUTF8(text) + 1;
});
EM_JS(int, jogakmal_journal_read, (const char* key, char* out, int size), {
    var text = null;
    try {
        text = localStorage.getItem(UTF8ToString(key));
    } catch (e) {
    }
    text = text == null ? "" : text;
    stringToUTF8(text, out, size);
    return lengthBytesUTF8(text) + 1;
});
// clang-format on

template <class Read> std::string js_string(Read read)
{
    std::vector<char> buffer(256);
    for (;;) {
        const int needed = read(buffer.data(), static_cast<int>(buffer.size()));
        if (needed <= static_cast<int>(buffer.size())) {
            return std::string(buffer.data());
        }
        buffer.resize(static_cast<std::size_t>(needed));
    }
}

std::string new_tab_key(const std::string& prefix)
{
    return js_string([&prefix](char* out, int size) { return jogakmal_journal_tab_key(prefix.c_str(), out, size); });
}

class BrowserJournalStore final : public JournalStore {
public:
    explicit BrowserJournalStore(const std::string& game_key)
        : prefix("jogakmal.journal." + game_key + "."), own_key(new_tab_key(prefix))
    {
    }

    void save(std::string_view text) override { jogakmal_journal_save(own_key.c_str(), std::string(text).c_str()); }
    void discard() override
    {
        // While the page goes away, the reloaded page may already have read
        // the stored log without this row, and would write that copy back:
        // the journal then stays for it to settle (row there: removed; row
        // missing: written).
        if (!closing) {
            jogakmal_journal_discard(own_key.c_str());
        }
        own_key = new_tab_key(prefix);
    }
    void leave_behind() override { own_key = new_tab_key(prefix) + "." + std::to_string(++sessions); }
    void page_closing() override
    {
        const std::string closed = own_key + ".closed";
        jogakmal_journal_move(own_key.c_str(), closed.c_str());
        own_key = closed;
        closing = true;
    }
    void list_left_behind() override
    {
        std::istringstream keys(js_string([this](char* out, int size) {
            return jogakmal_journal_left_behind(prefix.c_str(), own_key.c_str(), out, size);
        }));
        listed.clear();
        for (std::string key; std::getline(keys, key);) {
            if (!key.empty()) {
                listed.push_back(key);
            }
        }
        std::reverse(listed.begin(), listed.end());
    }
    bool settle_next(const Settle& settle) override
    {
        if (listed.empty()) {
            return false;
        }
        const std::string key = std::move(listed.back());
        listed.pop_back();
        const std::string text =
            js_string([&key](char* out, int size) { return jogakmal_journal_read(key.c_str(), out, size); });
        if (settle(text)) {
            jogakmal_journal_discard(key.c_str());
        }
        return true;
    }

private:
    std::string prefix;
    std::string own_key;
    std::vector<std::string> listed; // the next at the back
    int sessions = 0;
    bool closing = false;
};

} // namespace

std::unique_ptr<JournalStore> make_browser_journal_store(const std::string& game_key)
{
    return std::make_unique<BrowserJournalStore>(game_key);
}
#else
std::unique_ptr<JournalStore> make_browser_journal_store(const std::string& /*game_key*/)
{
    return nullptr;
}
#endif
