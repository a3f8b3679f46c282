#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// CSV as spreadsheets write it back: comma, semicolon or tab between fields,
// CR LF, LF or a lone CR after each line, a byte-order mark in front, quoted
// fields that may run over line breaks. Plain text handling, no files.

inline constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";
inline constexpr std::string_view CSV_SEPARATORS = ",;\t";

// The text without a leading UTF-8 byte-order mark.
[[nodiscard]] std::string_view without_bom(std::string_view text);

// The first line of `text` (without its line end), and the line end it has:
// "\r\n", "\n", "\r", or empty for a text of one unended line.
struct FirstLine {
    std::string_view line;
    std::string_view line_end;
};
[[nodiscard]] FirstLine first_line(std::string_view text);

using CsvRecord = std::span<const std::string>;

// The fields of one record. Their strings are kept from one record to the
// next, so a long file costs no allocation per field.
class CsvFields {
public:
    [[nodiscard]] CsvRecord record() const { return {storage.data(), count}; }
    void clear() { count = 0; }
    std::string& add()
    {
        if (count == storage.size()) {
            storage.emplace_back();
        }
        std::string& field = storage[count++];
        field.clear();
        return field;
    }

private:
    std::vector<std::string> storage;
    std::size_t count = 0;
};

// Splits one record's text into fields at `separator`. A quote opens a field
// only at its start; inside, "" is a quote. False when a quote is still open
// at the end of the text (the record goes on past a line break, or is broken).
bool split_csv_record(std::string_view text, char separator, CsvFields& fields);

// The separator of a header line: the one of CSV_SEPARATORS whose fields
// include `wanted_column`; none when no separator gives it.
[[nodiscard]] std::optional<char> header_separator(std::string_view line, std::string_view wanted_column);

// A field as the file's separator needs it: quoted only when it holds that
// separator, a quote, a CR or an LF.
[[nodiscard]] std::string csv_field_for(std::string_view text, char separator);

// Calls `take(record, separator)` for each record of `text` in turn (the
// strings are reused from one record to the next). `separator_for(line)` gives the
// separator for a physical line that may start a record; `stands_alone(fields)`
// tells whether a line parsed on its own reads as a record worth keeping.
// A quote left open runs over the following lines, but never over a line that
// stands alone, and never more than a few: the broken line is then reported
// to `broken()` and reading goes on at the next line. One bad line costs that
// line, never the rows after it.
void for_each_csv_record(std::string_view text, const std::function<char(std::string_view line)>& separator_for,
                         const std::function<bool(CsvRecord fields)>& stands_alone,
                         const std::function<void(CsvRecord fields, char separator)>& take,
                         const std::function<void()>& broken);
