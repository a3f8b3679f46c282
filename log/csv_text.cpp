#include "log/csv_text.hpp"

#include <algorithm>
#include <optional>

namespace {

// A quoted field that never closes may run over this many more lines (or
// bytes) before its first line is given up as broken.
constexpr std::size_t MAX_CONTINUED_LINES = 16;
constexpr std::size_t MAX_RECORD_BYTES = 64 * 1024;

// Where the first CR or LF stands (find_first_of would search the set once per byte).
std::size_t line_break(std::string_view text)
{
    const auto at = std::find_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; });
    return at == text.end() ? std::string_view::npos : static_cast<std::size_t>(at - text.begin());
}

// The physical lines of a text: each ends at CR LF, LF or a lone CR.
class Lines {
public:
    explicit Lines(std::string_view text) : rest(text) {}

    [[nodiscard]] bool done() const { return rest.empty(); }

    std::string_view next()
    {
        const std::size_t end = line_break(rest);
        const std::string_view line = rest.substr(0, end);
        if (end == std::string_view::npos) {
            rest = {};
        } else {
            const std::size_t after = rest[end] == '\r' && end + 1 < rest.size() && rest[end + 1] == '\n' ? 2 : 1;
            rest = rest.substr(end + after);
        }
        return line;
    }

    [[nodiscard]] std::string_view peek() const { return Lines(rest).next(); }

private:
    std::string_view rest;
};

} // namespace

std::string_view without_bom(std::string_view text)
{
    return text.starts_with(UTF8_BOM) ? text.substr(UTF8_BOM.size()) : text;
}

FirstLine first_line(std::string_view text)
{
    const std::size_t end = line_break(text);
    if (end == std::string_view::npos) {
        return {text, {}};
    }
    const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
    return {text.substr(0, end), text.substr(end, crlf ? 2 : 1)};
}

bool split_csv_record(std::string_view text, char separator, CsvFields& fields)
{
    fields.clear();
    std::size_t i = 0;
    for (;;) {
        std::string& field = fields.add();
        if (i < text.size() && text[i] == '"') {
            // Up to the closing quote in runs: a doubled quote is a quote in the text.
            for (++i;;) {
                const std::size_t quote = text.find('"', i);
                if (quote == std::string_view::npos) {
                    field.append(text.substr(i));
                    return false;
                }
                field.append(text.substr(i, quote - i));
                i = quote + 1;
                if (i < text.size() && text[i] == '"') {
                    field += '"';
                    ++i;
                } else {
                    break;
                }
            }
        }
        // The rest of the field (after a closing quote, whatever stands before the separator).
        const std::size_t end = text.find(separator, i);
        field.append(text.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i));
        if (end == std::string_view::npos) {
            return true;
        }
        i = end + 1;
    }
}

std::optional<char> header_separator(std::string_view line, std::string_view wanted_column)
{
    CsvFields fields;
    for (const char separator : CSV_SEPARATORS) {
        if (split_csv_record(line, separator, fields) &&
            std::find(fields.record().begin(), fields.record().end(), wanted_column) != fields.record().end()) {
            return separator;
        }
    }
    return std::nullopt;
}

std::string csv_field_for(std::string_view text, char separator)
{
    if (text.find_first_of("\"\r\n") == std::string_view::npos && text.find(separator) == std::string_view::npos) {
        return std::string(text);
    }
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    quoted += '"';
    return quoted;
}

void for_each_csv_record(std::string_view text, const std::function<char(std::string_view line)>& separator_for,
                         const std::function<bool(CsvRecord fields)>& stands_alone,
                         const std::function<void(CsvRecord fields, char separator)>& take,
                         const std::function<void()>& broken)
{
    CsvFields fields;
    CsvFields alone;
    std::string joined;
    Lines lines(without_bom(text));
    while (!lines.done()) {
        const std::string_view line = lines.next();
        const char separator = separator_for(line);
        if (split_csv_record(line, separator, fields)) {
            take(fields.record(), separator);
            continue;
        }
        // A quote is open at the end of the line: a field with line breaks in
        // it, or a broken line. Lines that read as records of their own end it.
        joined.assign(line);
        Lines ahead = lines;
        bool complete = false;
        for (std::size_t more = 0; more < MAX_CONTINUED_LINES && !ahead.done() && joined.size() <= MAX_RECORD_BYTES;
             ++more) {
            const std::string_view next = ahead.peek();
            if (split_csv_record(next, separator_for(next), alone) && stands_alone(alone.record())) {
                break;
            }
            joined += '\n';
            joined += ahead.next();
            if (split_csv_record(joined, separator, fields)) {
                complete = true;
                break;
            }
        }
        if (complete) {
            lines = ahead;
            take(fields.record(), separator);
        } else {
            broken();
        }
    }
}
