#include "base/paths.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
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
    std::error_code error;
    return fs::is_regular_file(path, error);
}

std::string read_whole_file(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::string text;
    std::error_code error;
    const auto size = fs::file_size(file, error);
    if (!error) {
        text.resize(static_cast<std::size_t>(size));
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        text.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount())));
    }
    // A file still growing (a game writing a row) gives the rest too.
    text.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return text;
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
