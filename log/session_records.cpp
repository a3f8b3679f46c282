#include "log/session_records.hpp"

#include "app/constants.hpp"
#include "app/platform_utils.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <span>

namespace fs = std::filesystem;
using namespace std::chrono;

namespace {

constexpr bool is_csv_special(char c)
{
    return c == ',' || c == '"' || c == '\r' || c == '\n';
}

// Calls `take` with the fields of each record in turn. The strings are reused
// from one record to the next, so a long log costs no allocation per field.
template <typename Take> void for_each_csv_record(std::string_view text, Take&& take)
{
    std::vector<std::string> fields;
    std::size_t count = 0;
    const auto next_field = [&]() -> std::string& {
        if (count == fields.size()) {
            fields.emplace_back();
        }
        std::string& field = fields[count++];
        field.clear();
        return field;
    };
    std::string* field = &next_field();
    bool quoted = false;
    bool record_open = false;
    const auto end_record = [&] {
        take(std::span<const std::string>(fields.data(), count));
        count = 0;
        field = &next_field();
        record_open = false;
    };
    std::size_t i = 0;
    while (i < text.size()) {
        if (quoted) {
            // Up to the next quote in one go: a doubled one is a quote in the text.
            const std::size_t quote = std::min(text.find('"', i), text.size());
            field->append(text.substr(i, quote - i));
            if (quote + 1 < text.size() && text[quote + 1] == '"') {
                *field += '"';
                i = quote + 2;
            } else {
                quoted = false;
                i = quote + 1;
            }
            continue;
        }
        record_open = true;
        std::size_t special = i;
        while (special < text.size() && !is_csv_special(text[special])) {
            ++special;
        }
        field->append(text.substr(i, special - i));
        if (special == text.size()) {
            break;
        }
        const char c = text[special];
        i = special + 1;
        if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            field = &next_field();
        } else if (c == '\r') {
            // CR LF ends the record at the LF; a CR alone is part of the field.
            if (i >= text.size() || text[i] != '\n') {
                *field += c;
            }
        } else {
            end_record();
        }
    }
    if (record_open || quoted) {
        end_record();
    }
}

} // namespace

std::vector<std::vector<std::string>> parse_csv(std::string_view text)
{
    std::vector<std::vector<std::string>> records;
    for_each_csv_record(
        text, [&](std::span<const std::string> fields) { records.emplace_back(fields.begin(), fields.end()); });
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

using Record = std::span<const std::string>;

// Where the columns the records need stand in this file's rows.
struct Columns {
    std::optional<std::size_t> status, started, ended, duration, levels, correct, wrong;
};

bool is_header(Record record)
{
    return std::find(record.begin(), record.end(), "started_at") != record.end();
}

template <typename Names> Columns columns_named(const Names& names)
{
    Columns columns;
    const std::pair<std::string_view, std::optional<std::size_t>*> wanted[] = {
        {"status", &columns.status},         {"started_at", &columns.started},
        {"ended_at", &columns.ended},        {"duration_seconds", &columns.duration},
        {"levels_cleared", &columns.levels}, {"correct_actions", &columns.correct},
        {"wrong_actions", &columns.wrong},
    };
    std::size_t index = 0;
    for (const auto& name : names) {
        for (const auto& [column, slot] : wanted) {
            if (std::string_view(name) == column && !*slot) {
                *slot = index;
            }
        }
        ++index;
    }
    return columns;
}

// The field of a column: no value when the row stops short of it.
struct Field {
    bool column_exists = false;
    const std::string* value = nullptr;
};

Field field_of(const std::optional<std::size_t>& column, Record record)
{
    if (!column) {
        return {};
    }
    return {true, *column < record.size() ? &record[*column] : nullptr};
}

// A count from its column: 0 when the file has no such column.
bool read_count(const std::optional<std::size_t>& column, Record record, long long& out)
{
    const Field field = field_of(column, record);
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

// Right and wrong answers together; a hand-edited row's huge counts stop at the largest number.
long long answers_of(const SessionRecord& session)
{
    const long long most = std::numeric_limits<long long>::max();
    return session.correct > most - session.wrong ? most : session.correct + session.wrong;
}

std::optional<SessionRecord> read_record(const Columns& columns, Record record)
{
    SessionRecord session;
    const Field status = field_of(columns.status, record);
    const Field started = field_of(columns.started, record);
    if (!status.value || status.value->empty() || !started.value ||
        !parse_local_time(*started.value, session.started_at)) {
        return std::nullopt;
    }
    session.status = *status.value;
    const Field ended = field_of(columns.ended, record);
    if (ended.column_exists && (!ended.value || !parse_local_time(*ended.value, session.ended_at))) {
        return std::nullopt;
    }
    if (!ended.column_exists) {
        session.ended_at = session.started_at;
    }
    if (!read_count(columns.levels, record, session.levels_cleared) ||
        !read_count(columns.correct, record, session.correct) || !read_count(columns.wrong, record, session.wrong)) {
        return std::nullopt;
    }
    // Derived, so a log that never filled the column still says how far each game went.
    const long long levels_by_answers =
        session.status == "completed" ? TOTAL_LEVELS : answers_of(session) / TRIALS_PER_LEVEL;
    session.levels_cleared = std::max(session.levels_cleared, std::min<long long>(levels_by_answers, TOTAL_LEVELS));
    if (columns.duration) {
        if (!read_count(columns.duration, record, session.duration_seconds)) {
            return std::nullopt;
        }
    } else {
        session.duration_seconds = std::max<long long>(0, (session.ended_at - session.started_at).count());
    }
    return session;
}

bool is_blank(Record record)
{
    return record.size() == 1 && record[0].find_first_not_of(" \t\r") == std::string::npos;
}

} // namespace

LogReading read_log_text(std::string_view text)
{
    LogReading reading;
    reading.sessions.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    Columns columns = columns_named(DEFAULT_COLUMNS);
    for_each_csv_record(text, [&](Record record) {
        if (is_blank(record)) {
            return;
        }
        if (is_header(record)) {
            // A header again further down (two files joined by hand) starts its own columns.
            columns = columns_named(record);
            return;
        }
        if (auto session = read_record(columns, record)) {
            reading.sessions.push_back(std::move(*session));
        } else {
            ++reading.malformed_rows;
        }
    });
    return reading;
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

LogReading read_log_files(const std::vector<fs::path>& files)
{
    LogReading merged;
    for (const auto& file : files) {
        if (!is_regular_file_path(file)) {
            continue;
        }
        LogReading reading = read_log_text(read_whole_file(file));
        merged.malformed_rows += reading.malformed_rows;
        // A log is written in time order, so this is nearly always a merge of two runs.
        const auto by_start = [](const SessionRecord& a, const SessionRecord& b) {
            return a.started_at < b.started_at;
        };
        if (!std::is_sorted(reading.sessions.begin(), reading.sessions.end(), by_start)) {
            std::stable_sort(reading.sessions.begin(), reading.sessions.end(), by_start);
        }
        if (merged.sessions.empty()) {
            merged.sessions = std::move(reading.sessions);
            continue;
        }
        const auto middle = static_cast<std::ptrdiff_t>(merged.sessions.size());
        merged.sessions.insert(merged.sessions.end(), std::make_move_iterator(reading.sessions.begin()),
                               std::make_move_iterator(reading.sessions.end()));
        std::inplace_merge(merged.sessions.begin(), merged.sessions.begin() + middle, merged.sessions.end(), by_start);
    }
    return merged;
}

int accuracy_percent(const SessionRecord& session)
{
    const long long answers = answers_of(session);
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
        summary.weeks[i].seconds = seconds_per_week[i];
        summary.weeks[i].minutes = (seconds_per_week[i] + 30) / 60;
    }
    return summary;
}
