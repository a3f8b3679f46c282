/*
 * Converts paths to and from UTF-8, reads files, and chooses the base directory for per-user data.
 * Both read functions go through read_file_part(), which returns empty text when the file cannot
 * be opened. The directory functions judge only the values passed in, and home_directory()'s
 * result can serve as the home argument of xdg_data_home().
 */
#include "base/paths.hpp"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <system_error>

namespace fs = std::filesystem;

fs::path path_from_utf8(std::string_view utf8)
{
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string path_to_utf8(const fs::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

bool is_regular_file_path(const fs::path& path)
{
    // The error_code overload makes a missing or inaccessible path return false instead of
    // throwing.
    std::error_code error;
    return fs::is_regular_file(path, error);
}

namespace {

// unique_ptr skips its deleter for a null pointer, so a failed open never reaches fclose.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// stdio rather than iostreams: the browser build's download stays smaller.
// Windows takes the wide name, as a narrow one is read in the ANSI code page.
FilePtr open_for_reading(const fs::path& file)
{
#ifdef _WIN32
    return FilePtr(_wfopen(file.c_str(), L"rb"));
#else
    return FilePtr(std::fopen(file.c_str(), "rb"));
#endif
}

// Plain fseek takes a long, which is 32 bits on Windows and too small for large offsets.
bool seek_to(std::FILE* in, std::uintmax_t offset)
{
#ifdef _WIN32
    return _fseeki64(in, static_cast<long long>(offset), SEEK_SET) == 0;
#else
    return fseeko(in, static_cast<off_t>(offset), SEEK_SET) == 0;
#endif
}

} // namespace

std::string read_file_part(const fs::path& file, std::uintmax_t from, std::size_t max_bytes)
{
    const FilePtr in = open_for_reading(file);
    if (!in || (from > 0 && !seek_to(in.get(), from))) {
        return {};
    }
    std::string text;
    std::error_code error;
    // The size is only a hint for the first read; if it cannot be had, reading goes on in 64 KiB
    // chunks.
    const std::uintmax_t size = fs::file_size(file, error);
    // One read for what the size promises, then chunks for anything a writer added since.
    std::size_t chunk =
        error || size <= from ? 64 * 1024 : static_cast<std::size_t>(std::min<std::uintmax_t>(size - from, max_bytes));
    // With size 100 and from 40, the first pass reads 60 bytes and the second gets 0 and stops;
    // with max_bytes 60 there is no second pass.
    while (text.size() < max_bytes && chunk > 0) {
        const std::size_t had = text.size();
        text.resize(had + std::min(chunk, max_bytes - had));
        const std::size_t got = std::fread(text.data() + had, 1, text.size() - had, in.get());
        // Cuts off the bytes that fread did not fill, so a short read leaves no padding in the
        // text.
        text.resize(had + got);
        if (got == 0) {
            break;
        }
        chunk = 64 * 1024;
    }
    return text;
}

std::string read_whole_file(const fs::path& file)
{
    return read_file_part(file, 0);
}

const char* home_directory(const char* home_value, const char* password_database_home)
{
    const auto absolute = [](const char* value) { return value != nullptr && value[0] == '/'; };
    // Returns one of the two argument pointers, not a copy, so the result lives no longer than
    // that argument.
    return absolute(home_value) ? home_value : absolute(password_database_home) ? password_database_home : nullptr;
}

std::optional<fs::path> xdg_data_home(const char* xdg_data_home_value, const char* home)
{
    const auto absolute = [](const char* value) { return value != nullptr && value[0] == '/'; };
    if (absolute(xdg_data_home_value)) {
        return fs::path(xdg_data_home_value);
    }
    if (absolute(home)) {
        return fs::path(home) / ".local" / "share";
    }
    return std::nullopt;
}
