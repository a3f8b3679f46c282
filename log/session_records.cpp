#include "log/session_records.hpp"

#include "base/constants.hpp"
#include "base/paths.hpp"
#include "log/csv_text.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <span>

namespace fs = std::filesystem;
using namespace std::chrono;

std::vector<std::vector<std::string>> parse_csv(std::string_view text)
{
    std::vector<std::vector<std::string>> records;
    for_each_csv_record(
        text, [](std::string_view) { return ','; }, [](CsvRecord) { return false; },
        [&](CsvRecord fields, char) { records.emplace_back(fields.begin(), fields.end()); }, [] {});
    return records;
}

namespace {

// Reads the text left to right; each step takes what it names or fails.
class TimeText {
public:
    explicit TimeText(std::string_view text) : rest(text) {}

    [[nodiscard]] bool done() const { return rest.empty(); }
    bool number(std::size_t least, std::size_t most, int& value)
    {
        std::size_t digits = 0;
        while (digits < rest.size() && digits < most && rest[digits] >= '0' && rest[digits] <= '9') {
            ++digits;
        }
        if (digits < least) {
            return false;
        }
        std::from_chars(rest.data(), rest.data() + digits, value);
        rest.remove_prefix(digits);
        return true;
    }
    bool literal(std::string_view word)
    {
        if (!rest.starts_with(word)) {
            return false;
        }
        rest.remove_prefix(word.size());
        return true;
    }
    void spaces()
    {
        while (!rest.empty() && rest.front() == ' ') {
            rest.remove_prefix(1);
        }
    }

private:
    std::string_view rest;
};

} // namespace

bool parse_local_time(std::string_view text, LocalSeconds& out)
{
    // The game's own "2025-03-14T09:05:02", and what spreadsheets write back:
    // "2025-03-14 09:05:02", "2025/03/14 9:05", "2025. 3. 14. 9:05",
    // "2025. 3. 14. 오후 1:05:02", and day first, "14.03.2025 09:05:02";
    // seconds may be left out.
    TimeText time(text);
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    const auto date_separator = [&] {
        for (const std::string_view separator : {"-", "/", "."}) {
            if (time.literal(separator)) {
                time.spaces();
                return true;
            }
        }
        return false;
    };
    const bool year_first =
        time.number(4, 4, y) && date_separator() && time.number(1, 2, mo) && date_separator() && time.number(1, 2, d);
    if (!year_first) {
        time = TimeText(text);
        if (!time.number(1, 2, d) || !time.literal(".") || !time.number(1, 2, mo) || !time.literal(".") ||
            !time.number(4, 4, y)) {
            return false;
        }
    }
    time.literal(".");
    if (!time.literal("T")) {
        time.spaces();
    }
    const bool morning = time.literal("오전");
    const bool afternoon = !morning && time.literal("오후");
    time.spaces();
    if (!time.number(1, 2, h) || !time.literal(":") || !time.number(2, 2, mi)) {
        return false;
    }
    if (time.literal(":") && !time.number(2, 2, s)) {
        return false;
    }
    if (!time.done()) {
        return false;
    }
    if (morning || afternoon) {
        if (h < 1 || h > 12) {
            return false;
        }
        h = h % 12 + (afternoon ? 12 : 0);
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

using Record = CsvRecord;

// Where the columns the records need stand in this file's rows.
struct Columns {
    std::optional<std::size_t> game, status, started, ended, duration, levels, correct, wrong, hints, score;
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
        {"wrong_actions", &columns.wrong},   {"game", &columns.game},
        {"score", &columns.score},           {"hints_used", &columns.hints},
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

// The questions answered: the right first tries, and the wrong tries less one
// for each answer shown (its question had two; a hand-edited row claiming more
// answers shown than that counts no more). Huge counts stop at the largest number.
long long answers_of(const SessionRecord& session)
{
    const long long most = std::numeric_limits<long long>::max();
    const long long wrong = session.wrong - std::clamp(session.hints, 0LL, session.wrong / 2);
    return session.correct > most - wrong ? most : session.correct + wrong;
}

// How far a session went by its answers: every six of a level's own questions
// are a level (a completed game went through them all).
long long levels_by_answers(const SessionRecord& session)
{
    if (session.status == "completed") {
        return TOTAL_LEVELS;
    }
    const long long own = answers_of(session) - std::clamp(session.came_back, 0LL, answers_of(session));
    return std::min<long long>(own / TRIALS_PER_LEVEL, TOTAL_LEVELS);
}

// The game names of a log, one string for the rows that name the same game.
class GameNames {
public:
    std::shared_ptr<const std::string> of(std::string_view name)
    {
        if (!last || *last != name) {
            last = std::make_shared<const std::string>(name);
        }
        return last;
    }

private:
    std::shared_ptr<const std::string> last;
};

std::optional<SessionRecord> read_record(const Columns& columns, Record record, GameNames& games)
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
    // A hint column a carer emptied costs the row nothing: no hints.
    if (!read_count(columns.hints, record, session.hints)) {
        session.hints = 0;
    }
    // Only to know a row again; a carer's edit there costs the row nothing.
    if (const Field game = field_of(columns.game, record); game.value && !game.value->empty()) {
        session.game = games.of(*game.value);
    }
    if (!read_count(columns.score, record, session.score)) {
        session.score = -1;
    }
    // Derived, so a log that never filled the column still says how far each game went.
    session.levels_cleared = std::max(session.levels_cleared, levels_by_answers(session));
    if (columns.duration) {
        // A clock moved back during the session wrote a negative duration: the
        // session is still there, it just counts no time.
        const Field duration = field_of(columns.duration, record);
        const bool negative = duration.value && duration.value->starts_with('-');
        std::string_view digits = duration.value ? std::string_view(*duration.value) : std::string_view();
        if (negative) {
            digits.remove_prefix(1);
        }
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), session.duration_seconds);
        if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
            return std::nullopt;
        }
        session.duration_seconds = negative ? 0 : session.duration_seconds;
    } else {
        session.duration_seconds = std::max<long long>(0, (session.ended_at - session.started_at).count());
    }
    return session;
}

// An empty line, or one of separators only (an empty row of a spreadsheet).
bool is_blank(Record record)
{
    return std::all_of(record.begin(), record.end(),
                       [](const std::string& field) { return field.find_first_not_of(" \t") == std::string::npos; });
}

} // namespace

LogReading read_log_text(std::string_view text)
{
    LogReading reading;
    reading.sessions.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    Columns columns = columns_named(DEFAULT_COLUMNS);
    GameNames games;
    char separator = ',';
    for_each_csv_record(
        text,
        [&](std::string_view line) {
            // A header (on top, or further down where two files were joined)
            // gives the separator of the lines after it.
            if (line.find("started_at") != std::string_view::npos) {
                return header_separator(line, "started_at").value_or(separator);
            }
            return separator;
        },
        [&](Record record) { return is_header(record) || read_record(columns, record, games).has_value(); },
        [&](Record record, char record_separator) {
            if (is_blank(record)) {
                return;
            }
            if (is_header(record)) {
                columns = columns_named(record);
                separator = record_separator;
                return;
            }
            if (auto session = read_record(columns, record, games)) {
                reading.sessions.push_back(std::move(*session));
            } else {
                ++reading.malformed_rows;
            }
        },
        [&] { ++reading.malformed_rows; });
    return reading;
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

void add_review_tallies(LogReading& reading, const std::vector<ReviewTally>& tallies)
{
    if (tallies.empty()) {
        return;
    }
    std::map<LocalSeconds, const ReviewTally*> by_start;
    for (const ReviewTally& tally : tallies) {
        by_start[tally.started_at] = &tally;
    }
    for (SessionRecord& session : reading.sessions) {
        const auto found = by_start.find(session.started_at);
        if (found == by_start.end()) {
            continue;
        }
        session.came_back = found->second->came_back;
        session.right_again = std::min(found->second->right_again, found->second->came_back);
        // The column is 0 in the game's rows: the answers alone said how far it went.
        session.levels_cleared = levels_by_answers(session);
    }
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
        summary.came_back += session.came_back;
        summary.right_again += session.right_again;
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
