/*
 * Works out from the start of a log how its rows are laid out, then writes new rows to match.
 * `log_dialect_of` tries the first line as a header and then as a game row; `row_in_dialect` uses
 * the resulting separator and columns, leaving the line end to its caller.
 */
#include "log/log_dialect.hpp"

#include "log/csv_text.hpp"
#include "log/session_records.hpp"

#include <algorithm>

namespace {

// A row the game wrote: the game's columns in its order, the start in the third.
bool is_game_row(std::string_view line)
{
    // The size test must precede the access to the third field.
    CsvFields fields;
    LocalSeconds start{};
    return split_csv_record(line, ',', fields) && fields.record().size() >= 12 &&
           parse_local_time(fields.record()[2], start);
}

} // namespace

std::optional<LogDialect> log_dialect_of(std::string_view head, bool head_is_whole)
{
    const FirstLine first = first_line(without_bom(head));
    // Without a line end, the line may be cut off partway, unless `head` is the whole file.
    if (first.line_end.empty() && !head_is_whole) {
        return std::nullopt; // a first line longer than any header
    }
    LogDialect dialect;
    if (!first.line_end.empty()) {
        dialect.line_end = std::string(first.line_end);
    }
    if (const auto separator = header_separator(first.line, "started_at")) {
        CsvFields fields;
        // `header_separator` has already split this line successfully with the same separator, so
        // the result needs no check. `columns` views the strings in `fields`, hence the copy into
        // the dialect.
        split_csv_record(first.line, *separator, fields);
        const CsvRecord columns = fields.record();
        if (std::find(columns.begin(), columns.end(), "status") == columns.end()) {
            return std::nullopt;
        }
        dialect.separator = *separator;
        dialect.columns.assign(columns.begin(), columns.end());
        return dialect;
    }
    if (is_game_row(first.line)) {
        return dialect;
    }
    return std::nullopt;
}

std::string row_in_dialect(const LogDialect& dialect, const RowValues& values)
{
    std::string row;
    bool first = true;
    const auto append = [&](std::string_view value) {
        if (!first) {
            row += dialect.separator;
        }
        first = false;
        row += csv_field_for(value, dialect.separator);
    };
    if (dialect.columns.empty()) {
        for (const auto& [name, value] : values) {
            append(value);
        }
        return row;
    }
    for (const std::string& column : dialect.columns) {
        const auto found =
            std::find_if(values.begin(), values.end(), [&](const auto& entry) { return entry.first == column; });
        // An unknown column still gets its separator, which keeps later values under their
        // headings; values without a column in the file are dropped.
        append(found == values.end() ? std::string_view() : std::string_view(found->second));
    }
    return row;
}
