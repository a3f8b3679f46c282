/*
 * Turns a session's record into lines of key=value text and back, and lists the folders a log may
 * be in. SessionLogger encodes the record at each save; after a crash its settle_journal decodes
 * the text left behind to make the missing row. Decoding is strict, and a refused text counts
 * there as settled, so its session gets no row. A key added to the writer must therefore be known
 * to the reader too.
 */
#include "log/session_journal.hpp"

#include "log/session_records.hpp"

#include <algorithm>
#include <charconv>
#include <optional>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Keeps counters apart from the fixed keys: a counter named "game" is written as "metric.game".
constexpr std::string_view METRIC_PREFIX = "metric.";

// The whole text must be one number: "12" gives 12, while "12x", "+12" and a number too large for
// long long give nothing.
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
    std::string out;
    const auto line = [&out](std::string_view key, std::string_view value) {
        out.append(key).append("=").append(value).append("\n");
    };
    line("game", record.game_key);
    // Times are counts of microseconds, LocalTime's own unit, so from_microseconds restores them
    // without loss.
    line("started_at", std::to_string(record.started_at.time_since_epoch().count()));
    line("last_answer_at", std::to_string(record.last_answer_at.time_since_epoch().count()));
    line("language", record.language);
    for (const auto& [key, value] : record.metrics) {
        line(std::string(METRIC_PREFIX) + key, std::to_string(value));
    }
    // The last line proves the text is whole.
    out += "end\n";
    return out;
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
        // The loop goes on after the end line so that text behind it is refused.
        if (line == "end") {
            ended = true;
            continue;
        }
        // Split at the first '=', so "language=a=b" gives the value "a=b".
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
            // "metric.score=40" stores 40 under "score"; a repeated counter keeps its last value.
            record.metrics[std::string(key.substr(METRIC_PREFIX.size()))] = *count;
        } else {
            return std::nullopt;
        }
    }
    // A missing language is accepted and stays empty. Lines were split at \n, so one_line can only
    // find a stray \r here.
    if (!ended || !has_game || !has_start || !has_answer || !one_line(record.language)) {
        return std::nullopt;
    }
    return record;
}

std::vector<fs::path> folder_and_fallback(const fs::path& dir, const std::function<std::optional<fs::path>()>& fallback)
{
    // Order matters: append_row tries the folders in turn, so the fallback comes last.
    std::vector<fs::path> dirs{dir};
    if (fallback) {
        if (auto other = fallback()) {
            dirs.push_back(std::move(*other));
        }
    }
    return dirs;
}
