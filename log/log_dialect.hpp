#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A session row as named values, in the game's column order.
using RowValues = std::vector<std::pair<std::string, std::string>>;

// How a row must look to fit a log as a carer's spreadsheet left it: the
// file's separator, its columns in its order and its line end.
struct LogDialect {
    char separator = ',';
    std::string line_end = "\r\n";
    std::vector<std::string> columns; // empty: the game's own columns, in its own order
};

// The dialect of a log that begins with `head` (`head_is_whole`: the file holds
// nothing more). The game's own for a file that begins with the game's own
// header or with one of its rows; the header line's separator, columns and
// line end otherwise. None when the header makes no sense: no status or
// started_at column, or no line end within `head`.
[[nodiscard]] std::optional<LogDialect> log_dialect_of(std::string_view head, bool head_is_whole);

// The row in that dialect (without its line end): the values in the file's
// column order, columns the game does not know left empty, fields quoted as
// its separator needs.
[[nodiscard]] std::string row_in_dialect(const LogDialect& dialect, const RowValues& values);
