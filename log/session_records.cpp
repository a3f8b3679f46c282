#include "log/session_records.hpp"

#include "app/platform_utils.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>

namespace fs = std::filesystem;
using namespace std::chrono;

std::vector<std::vector<std::string>> parse_csv(std::string_view text)
{
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    bool record_open = false;
    const auto end_record = [&] {
        fields.push_back(std::move(field));
        field.clear();
        records.push_back(std::move(fields));
        fields.clear();
        record_open = false;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
            continue;
        }
        record_open = true;
        if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.push_back(std::move(field));
            field.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            // CR LF ends the record at the LF.
        } else if (c == '\n') {
            end_record();
        } else {
            field += c;
        }
    }
    if (record_open || quoted) {
        end_record();
    }
    return records;
}

bool parse_local_time(std::string_view text, LocalSeconds& out)
{
    // YYYY-MM-DDTHH:MM:SS
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':') {
        return false;
    }
    const auto number = [&](std::size_t at, std::size_t length, int& value) {
        const char* first = text.data() + at;
        const char* last = first + length;
        const auto [end, error] = std::from_chars(first, last, value);
        return error == std::errc() && end == last && value >= 0 &&
               std::all_of(first, last, [](char digit) { return digit >= '0' && digit <= '9'; });
    };
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (!number(0, 4, y) || !number(5, 2, mo) || !number(8, 2, d) || !number(11, 2, h) || !number(14, 2, mi) ||
        !number(17, 2, s)) {
        return false;
    }
    const year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    if (!date.ok() || h > 23 || mi > 59 || s > 59) {
        return false;
    }
    out = local_days{date} + hours{h} + minutes{mi} + seconds{s};
    return true;
}

namespace {

constexpr std::string_view DEFAULT_COLUMNS[] = {
    "game",           "status",          "started_at",    "ended_at",   "duration_seconds", "language",
    "levels_cleared", "correct_actions", "wrong_actions", "hints_used", "restarts",         "score"};

using Columns = std::map<std::string, std::size_t, std::less<>>;

bool is_header(const std::vector<std::string>& record)
{
    return std::find(record.begin(), record.end(), "started_at") != record.end();
}

Columns columns_of(const std::vector<std::string>& header)
{
    Columns columns;
    for (std::size_t i = 0; i < header.size(); ++i) {
        columns.emplace(header[i], i);
    }
    return columns;
}

Columns default_columns()
{
    Columns columns;
    for (std::size_t i = 0; i < std::size(DEFAULT_COLUMNS); ++i) {
        columns.emplace(std::string(DEFAULT_COLUMNS[i]), i);
    }
    return columns;
}

// The field of a named column; no value when the row stops short of it.
struct Field {
    bool column_exists = false;
    const std::string* value = nullptr;
};

Field field_of(const Columns& columns, const std::vector<std::string>& record, std::string_view name)
{
    const auto found = columns.find(name);
    if (found == columns.end()) {
        return {};
    }
    return {true, found->second < record.size() ? &record[found->second] : nullptr};
}

// A count from its column: 0 when the header has no such column.
bool read_count(const Columns& columns, const std::vector<std::string>& record, std::string_view name, long long& out)
{
    const Field field = field_of(columns, record, name);
    if (!field.column_exists) {
        out = 0;
        return true;
    }
    if (!field.value || field.value->empty()) {
        return false;
    }
    const char* first = field.value->data();
    const char* last = first + field.value->size();
    const auto [end, error] = std::from_chars(first, last, out);
    return error == std::errc() && end == last && out >= 0;
}

std::optional<SessionRecord> read_record(const Columns& columns, const std::vector<std::string>& record)
{
    SessionRecord session;
    const Field status = field_of(columns, record, "status");
    const Field started = field_of(columns, record, "started_at");
    if (!status.value || status.value->empty() || !started.value ||
        !parse_local_time(*started.value, session.started_at)) {
        return std::nullopt;
    }
    session.status = *status.value;
    const Field ended = field_of(columns, record, "ended_at");
    if (ended.column_exists && (!ended.value || !parse_local_time(*ended.value, session.ended_at))) {
        return std::nullopt;
    }
    if (!ended.column_exists) {
        session.ended_at = session.started_at;
    }
    const bool counts = read_count(columns, record, "levels_cleared", session.levels_cleared) &&
                        read_count(columns, record, "correct_actions", session.correct) &&
                        read_count(columns, record, "wrong_actions", session.wrong);
    if (!counts) {
        return std::nullopt;
    }
    if (field_of(columns, record, "duration_seconds").column_exists) {
        if (!read_count(columns, record, "duration_seconds", session.duration_seconds)) {
            return std::nullopt;
        }
    } else {
        session.duration_seconds = std::max<long long>(0, (session.ended_at - session.started_at).count());
    }
    return session;
}

bool is_blank(const std::vector<std::string>& record)
{
    return record.size() == 1 && record[0].find_first_not_of(" \t\r") == std::string::npos;
}

} // namespace

LogReading read_log_text(std::string_view text)
{
    LogReading reading;
    const auto records = parse_csv(text);
    Columns columns = default_columns();
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto& record = records[i];
        if (is_blank(record)) {
            continue;
        }
        if (is_header(record)) {
            // A header again further down (two files joined by hand) starts its own columns.
            columns = columns_of(record);
            continue;
        }
        if (auto session = read_record(columns, record)) {
            reading.sessions.push_back(std::move(*session));
        } else {
            ++reading.malformed_rows;
        }
    }
    return reading;
}

LogReading read_log_files(const std::vector<fs::path>& files)
{
    LogReading merged;
    for (const auto& file : files) {
        if (!is_regular_file_path(file)) {
            continue;
        }
        std::ifstream in(file, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        LogReading reading = read_log_text(text);
        merged.malformed_rows += reading.malformed_rows;
        std::move(reading.sessions.begin(), reading.sessions.end(), std::back_inserter(merged.sessions));
    }
    std::stable_sort(merged.sessions.begin(), merged.sessions.end(),
                     [](const SessionRecord& a, const SessionRecord& b) { return a.started_at < b.started_at; });
    return merged;
}

int accuracy_percent(const SessionRecord& session)
{
    const long long answers = session.correct + session.wrong;
    if (answers <= 0) {
        return -1;
    }
    return static_cast<int>(std::llround(100.0 * static_cast<double>(session.correct) / static_cast<double>(answers)));
}

RecordsSummary summarize_records(const LogReading& reading, LocalSeconds now, std::size_t recent_count)
{
    RecordsSummary summary;
    summary.sessions = static_cast<int>(reading.sessions.size());
    summary.malformed_rows = reading.malformed_rows;
    for (const auto& session : reading.sessions) {
        summary.completed_games += session.status == "completed" ? 1 : 0;
        summary.highest_level = std::max(summary.highest_level, session.levels_cleared);
    }
    for (auto it = reading.sessions.rbegin(); it != reading.sessions.rend() && summary.recent.size() < recent_count;
         ++it) {
        summary.recent.push_back(*it);
    }
    for (auto it = reading.sessions.rbegin();
         it != reading.sessions.rend() && summary.accuracy.size() < ACCURACY_SESSIONS; ++it) {
        const int percent = accuracy_percent(*it);
        if (percent >= 0) {
            summary.accuracy.push_back({it->started_at, percent});
        }
    }
    std::reverse(summary.accuracy.begin(), summary.accuracy.end());

    // Weeks run Monday to Sunday, as Korean calendars show them.
    const local_days today = floor<days>(now);
    const local_days this_monday = today - (weekday{today} - Monday);
    std::array<long long, PRACTICE_WEEKS> seconds_per_week{};
    for (std::size_t i = 0; i < PRACTICE_WEEKS; ++i) {
        summary.weeks[i].monday = this_monday - weeks{static_cast<int>(PRACTICE_WEEKS - 1 - i)};
    }
    for (const auto& session : reading.sessions) {
        const local_days day = floor<days>(session.started_at);
        const local_days monday = day - (weekday{day} - Monday);
        const auto back = (this_monday - monday).count() / 7;
        if (monday <= this_monday && back < static_cast<long long>(PRACTICE_WEEKS)) {
            seconds_per_week[PRACTICE_WEEKS - 1 - static_cast<std::size_t>(back)] += session.duration_seconds;
        }
    }
    for (std::size_t i = 0; i < PRACTICE_WEEKS; ++i) {
        summary.weeks[i].minutes = (seconds_per_week[i] + 30) / 60;
    }
    return summary;
}
