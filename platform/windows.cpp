// What is Windows' own: locked appends to the log, and how a running game
// holds its journal (an owner file only it has open).
#include "base/paths.hpp"
#include "platform/file_journal_store.hpp"
#include "platform/shutdown_signals.hpp"
#include "platform/system.hpp"
#include "platform/system_log_storage.hpp"

#include <SDL.h>
#include <windows.h>

// These need windows.h first.
#include <knownfolders.h>
#include <shlobj.h>

#include <algorithm>
#include <memory>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------
// The process, files and fonts

void prepare_process_for_display()
{
    // Without this Windows scales the window up and blurs the large type.
    if (HMODULE user32 = LoadLibraryW(L"user32.dll")) {
        using SetDpiAware = BOOL(WINAPI*)();
        // Through void(*)(), the type that may stand for any function.
        const auto found = reinterpret_cast<void (*)()>(GetProcAddress(user32, "SetProcessDPIAware"));
        if (auto set_aware = reinterpret_cast<SetDpiAware>(found)) {
            set_aware();
        }
    }
}

std::FILE* open_file(const fs::path& path, const char* mode)
{
    const std::wstring wide_mode(mode, mode + std::char_traits<char>::length(mode));
    return _wfopen(path.c_str(), wide_mode.c_str());
}

std::function<std::chrono::steady_clock::time_point()> session_elapsed_clock()
{
    return [] { return std::chrono::steady_clock::now(); };
}

std::optional<fs::path> per_user_data_dir()
{
    const std::unique_ptr<char, decltype(&SDL_free)> dir(SDL_GetPrefPath(nullptr, "jogakmal"), &SDL_free);
    return dir ? std::optional<fs::path>(path_from_utf8(dir.get())) : std::nullopt;
}

// Windows' high-contrast mode (the one browsers report as forced colours).
bool system_asks_for_more_contrast()
{
    HIGHCONTRASTW contrast{};
    contrast.cbSize = sizeof contrast;
    return SystemParametersInfoW(SPI_GETHIGHCONTRAST, contrast.cbSize, &contrast, 0) != FALSE &&
           (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

// Windows keeps its fonts in a folder the system names (not always C:\Windows\Fonts).
std::optional<SystemFontFile> find_system_font(std::string_view name)
{
    if (name != "malgungothic") {
        return std::nullopt;
    }
    PWSTR folder = nullptr;
    if (FAILED(SHGetKnownFolderPath(FOLDERID_Fonts, 0, nullptr, &folder))) {
        CoTaskMemFree(folder);
        return std::nullopt;
    }
    const fs::path fonts(folder);
    CoTaskMemFree(folder);
    // The bold face first: the game's own face is bold, for large type.
    for (const char* file : {"malgunbd.ttf", "malgun.ttf"}) {
        if (is_regular_file_path(fonts / file)) {
            return SystemFontFile{fonts / file, 0};
        }
    }
    return std::nullopt;
}

std::optional<CanvasMetrics> read_canvas_metrics()
{
    return std::nullopt;
}

// ---------------------------------------------------------------------------
// Appends

namespace {

struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using FileHandle = std::unique_ptr<void, HandleCloser>;

// Windows locks are mandatory: a lock over the text would keep a carer's
// spreadsheet from reading the log meanwhile. The games lock one byte far past
// any log's end instead, and only each other wait for it.
OVERLAPPED lock_position()
{
    OVERLAPPED at{};
    at.OffsetHigh = 0x40000000;
    return at;
}

OVERLAPPED at_offset(LONGLONG offset)
{
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFF);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return at;
}

AppendTarget inspect_end(HANDLE handle, LONGLONG size)
{
    AppendTarget target;
    target.empty = size == 0;
    if (!target.empty) {
        char last = 0;
        DWORD read = 0;
        OVERLAPPED at = at_offset(size - 1);
        target.ends_with_line_end =
            ReadFile(handle, &last, 1, &read, &at) && read == 1 && (last == '\n' || last == '\r');
        target.head.resize(static_cast<std::size_t>(std::min<LONGLONG>(APPEND_HEAD_BYTES, size)));
        OVERLAPPED start = at_offset(0);
        DWORD got = 0;
        const bool ok = ReadFile(handle, target.head.data(), static_cast<DWORD>(target.head.size()), &got, &start);
        target.head.resize(ok ? got : 0);
    }
    return target;
}

bool write_at_end(HANDLE handle, LONGLONG size, const std::string& bytes)
{
    DWORD written = 0;
    OVERLAPPED at = at_offset(size);
    const bool whole =
        WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, &at) && written == bytes.size();
    if (!whole) {
        // A full disk took part of the row: cut it off so the next row starts clean.
        LARGE_INTEGER end{};
        end.QuadPart = size;
        SetFilePointerEx(handle, end, nullptr, FILE_BEGIN);
        SetEndOfFile(handle);
        return false;
    }
    // On the disk before the session's journal goes: after a power cut the
    // row or its journal is there, never neither.
    FlushFileBuffers(handle);
    return true;
}

} // namespace

bool append_whole_or_nothing(const fs::path& file, const ComposeAppend& compose)
{
    // Other games open the log too, and anyone may read it meanwhile.
    HANDLE raw = CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (raw == INVALID_HANDLE_VALUE) {
        return false;
    }
    // A new file that took nothing is left empty rather than removed: once the
    // lock is let go another game may have written to it, and an empty log
    // gets its header from the next row anyway.
    const FileHandle handle(raw);
    OVERLAPPED lock = lock_position();
    bool whole = false;
    // A device under the log's name is no log. Two games finishing at once take turns.
    if (GetFileType(raw) == FILE_TYPE_DISK && LockFileEx(raw, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &lock)) {
        LARGE_INTEGER size{};
        if (GetFileSizeEx(raw, &size)) {
            const std::string bytes = compose(inspect_end(raw, size.QuadPart));
            whole = !bytes.empty() && write_at_end(raw, size.QuadPart, bytes);
        }
        UnlockFileEx(raw, 0, 1, 0, &lock);
    }
    return whole;
}

// ---------------------------------------------------------------------------
// Journals

unsigned long current_process_id()
{
    return static_cast<unsigned long>(GetCurrentProcessId());
}

void FileJournalStore::release()
{
    if (own_claim) {
        CloseHandle(own_claim);
    }
    own_claim = nullptr;
}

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

bool replace_file(const fs::path& target, std::string_view text)
{
    return replace_whole(target, text);
}

std::string read_replaced_file(const fs::path& target)
{
    std::error_code error;
    if (fs::is_regular_file(target, error)) {
        // A copy left by a kill between its write and its rename: the file it
        // was to replace is whole, so the copy goes (one a running game still
        // writes cannot be deleted: it is open without sharing).
        DeleteFileW(fs::path(target).concat(".new").c_str());
    }
    return read_whole_file(target);
}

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

// ---------------------------------------------------------------------------
// Signals and the display connection

// A windowed program on Windows ends with a window close, which SDL reports.
void install_shutdown_signal_handlers() {}

void watch_display_connection() {}

// No signals here: nothing asks to end while the loop sleeps but its own window or page.
struct ShutdownWaker::Watch {};

ShutdownWaker::ShutdownWaker(std::function<void()> /*wake*/) {}

ShutdownWaker::~ShutdownWaker() = default;
