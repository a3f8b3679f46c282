// Writes the host page's files into the browser build: protocol.js, and each
// page file given with its @JOGAKMAL_...@ names replaced by the game's values.
//   stamp_page <out dir> <page file>...
#include "web/page_protocol.hpp"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string read_text(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + file.string());
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_text(const std::filesystem::path& file, const std::string& text)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fputs("usage: stamp_page <out dir> <page file>...\n", stderr);
        return 2;
    }
    try {
        const std::filesystem::path out_dir = argv[1];
        write_text(out_dir / "protocol.js", page_protocol_js());
        for (int i = 2; i < argc; ++i) {
            const std::filesystem::path source = argv[i];
            write_text(out_dir / source.filename(), stamp_page_file(read_text(source)));
        }
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "stamp_page: %s\n", failure.what());
        return 1;
    }
    return 0;
}
