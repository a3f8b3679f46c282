#include "log/shared_session_logger.hpp"

#include "app/build_flags.hpp"
#include "app/platform_utils.hpp"

#include <array>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;
using namespace std::chrono;

namespace {

constexpr std::array<std::string_view, 6> COUNTERS{"levels_cleared", "correct_actions", "wrong_actions",
                                                   "hints_used",     "restarts",        "score"};
constexpr std::string_view ROW_END = "\r\n";

} // namespace

LocalTime local_clock_now()
{
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &seconds);
#else
    localtime_r(&seconds, &local);
#endif
    const auto day = local_days(year{local.tm_year + 1900} / (local.tm_mon + 1) / local.tm_mday);
    const auto within_second = duration_cast<microseconds>(now.time_since_epoch()) % 1s;
    return day + hours(local.tm_hour) + minutes(local.tm_min) + std::chrono::seconds(local.tm_sec) +
           (within_second < 0us ? within_second + 1s : within_second);
}

std::string format_local_time(LocalTime time)
{
    const auto whole_seconds = floor<seconds>(time);
    const auto day = floor<days>(whole_seconds);
    const year_month_day date(day);
    const hh_mm_ss clock_time(whole_seconds - day);
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(clock_time.hours().count()), static_cast<int>(clock_time.minutes().count()),
                  static_cast<int>(clock_time.seconds().count()));
    return text.data();
}

std::string csv_field(std::string_view text)
{
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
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

namespace {

std::optional<fs::path> per_user_log_dir()
{
    const auto user_dir = per_user_data_dir();
    return user_dir ? std::optional<fs::path>(*user_dir / "session_logs") : std::nullopt;
}

// Beside the program; in a system-wide installation, which players cannot
// write to, in each player's own data directory.
fs::path default_log_dir()
{
    if constexpr (SYSTEM_DATA_DIR != nullptr) {
        if (const auto user_dir = per_user_log_dir()) {
            return *user_dir;
        }
    }
    return resource_base_dir() / "session_logs";
}

} // namespace

SessionLogger::SessionLogger(std::string game_key)
    : SessionLogger(std::move(game_key), default_log_dir(), local_clock_now, per_user_log_dir)
{
}

SessionLogger::SessionLogger(std::string key, fs::path directory, Clock wall_clock, FallbackDir fallback,
                             std::unique_ptr<JournalStore> journal_store)
    : game_key(std::move(key)), log_dir(std::move(directory)), clock(std::move(wall_clock)),
      fallback_dir(std::move(fallback)), journal(std::move(journal_store))
{
    if (!journal) {
        journal = make_browser_journal_store(game_key);
    }
    if (!journal) {
        journal = std::make_unique<FileJournalStore>(game_key, log_dir, fallback_dir);
    }
}

std::vector<fs::path> SessionLogger::log_dirs() const
{
    return folder_and_fallback(log_dir, fallback_dir);
}

std::vector<fs::path> SessionLogger::log_files() const
{
    std::vector<fs::path> files;
    for (const auto& dir : log_dirs()) {
        files.push_back(log_file_in(dir));
    }
    return files;
}

void SessionLogger::start(std::string_view language)
{
    // A directory that cannot be made is not an error here: finish() looks for
    // a place that takes the row.
    std::error_code ignored;
    fs::create_directories(log_dir, ignored);
    active = true;
    started_at = clock();
    metrics.clear();
    for (const std::string_view counter : COUNTERS) {
        metrics[std::string(counter)] = 0;
    }
    metadata = {{"language", std::string(language)}};
    last_answer_at = *started_at;
    save_journal();
}

void SessionLogger::note_answer()
{
    if (active) {
        last_answer_at = clock();
        save_journal();
    }
}

void SessionLogger::note_page_closing()
{
    if (active) {
        note_answer();
        journal->page_closing();
    }
}

void SessionLogger::save_journal()
{
    const auto language = metadata.find("language");
    journal->save(encode_journal({game_key, started_at.value_or(last_answer_at), last_answer_at,
                                  language == metadata.end() ? "ko" : language->second, metrics}));
}

void SessionLogger::increment(const std::string& key, long long amount)
{
    if (active) {
        metrics[key] += amount;
    }
}

void SessionLogger::set_metric(const std::string& key, long long value)
{
    if (active) {
        metrics[key] = value;
    }
}

void SessionLogger::set_metadata(const std::string& key, std::string value)
{
    if (active) {
        metadata[key] = std::move(value);
    }
}

std::string format_session_row(std::string_view game_key, std::string_view status, LocalTime started_at,
                               LocalTime ended_at, std::string_view language,
                               const std::map<std::string, long long>& metrics)
{
    const auto duration = duration_cast<seconds>(ended_at - started_at); // truncates towards zero
    std::string row = csv_field(game_key);
    const auto add = [&row](std::string_view field) {
        row += ',';
        row += field;
    };
    add(csv_field(status));
    add(format_local_time(started_at));
    add(format_local_time(ended_at));
    add(std::to_string(duration.count()));
    add(csv_field(language));
    for (const std::string_view counter : COUNTERS) {
        const auto found = metrics.find(std::string(counter));
        add(std::to_string(found == metrics.end() ? 0 : found->second));
    }
    return row;
}

std::string SessionLogger::session_row(std::string_view status, LocalTime ended_at) const
{
    const auto language = metadata.find("language");
    return format_session_row(game_key, status, started_at.value_or(ended_at), ended_at,
                              language == metadata.end() ? "ko" : language->second, metrics);
}

fs::path SessionLogger::log_file_in(const fs::path& dir) const
{
    return dir / (game_key + "_sessions.csv");
}

bool SessionLogger::append_row_to(const fs::path& dir, const std::string& row) const
{
    std::error_code ignored;
    fs::create_directories(dir, ignored);
    return append_whole_or_nothing(log_file_in(dir), [&row](const AppendTarget& target) {
        // An empty file (a crash between its creation and its first row) takes
        // the header first; a last line left open is closed before the new row.
        std::string bytes;
        if (target.empty) {
            bytes = std::string(SESSION_CSV_HEADER) + std::string(ROW_END);
        } else if (!target.ends_with_line_feed) {
            bytes = ROW_END;
        }
        return bytes + row + std::string(ROW_END);
    });
}

bool SessionLogger::append_row(const std::string& row) const
{
    // The row goes to the first place that takes it whole. A failed attempt
    // leaves its file as it was, so no file ever holds half a row.
    if (append_row_to(log_dir, row)) {
        return true;
    }
    if (fallback_dir) {
        if (const auto fallback = fallback_dir()) {
            return append_row_to(*fallback, row);
        }
    }
    return false;
}

void SessionLogger::finish(std::string_view status)
{
    if (!active || !started_at) {
        return;
    }
    // The journal takes the end first: a journal left behind after its row
    // was written then describes that row exactly, and is known by it.
    last_answer_at = clock();
    save_journal();
    const std::string row = session_row(status, last_answer_at);
    if (holding_rows) {
        // The log is still loading: the row waits in memory, and its journal
        // stays until the row is in the log.
        held_rows.push_back(row);
        journal->leave_behind();
    } else if (append_row(row)) {
        journal->discard();
    } else {
        // Nowhere took the row (a full disk): the journal stays for the next start.
        journal->leave_behind();
    }

    active = false;
    started_at.reset();
    metrics.clear();
    metadata.clear();
}

void SessionLogger::hold_rows()
{
    holding_rows = true;
}

int SessionLogger::release_held_rows()
{
    holding_rows = false;
    std::vector<std::string> rows;
    rows.swap(held_rows);
    for (const std::string& row : rows) {
        append_row(row); // a row that finds no place still has its journal
    }
    // The journals of the rows just written are removed; any others become rows.
    return recover_unfinished_sessions();
}

namespace {

// The end of a log file: enough to hold the last rows written before a crash.
std::string read_log_tail(const fs::path& file)
{
    constexpr std::uintmax_t tail_bytes = 256 * 1024;
    if (!is_regular_file_path(file)) {
        return {};
    }
    std::error_code error;
    const std::uintmax_t size = fs::file_size(file, error);
    std::ifstream in(file, std::ios::binary);
    if (error || !in) {
        return {};
    }
    const std::uintmax_t from = size > tail_bytes ? size - tail_bytes : 0;
    in.seekg(static_cast<std::streamoff>(from));
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

bool SessionLogger::row_already_logged(const JournalRecord& record) const
{
    // A row is this session's when everything but its status matches what the
    // journal holds: game, start, end (the journal's last time, which finish()
    // sets to the row's end before writing it), language and counters.
    const std::string wanted_game = csv_field(record.game_key) + ",";
    const std::string wanted = format_session_row(record.game_key, "", record.started_at, record.last_answer_at,
                                                  record.language, record.metrics);
    const std::string wanted_rest = wanted.substr(wanted_game.size() + 1); // after "game,," (the empty status)
    for (const fs::path& dir : log_dirs()) {
        std::istringstream lines(read_log_tail(log_file_in(dir)));
        for (std::string line; std::getline(lines, line);) {
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            const std::size_t status_end =
                line.starts_with(wanted_game) ? line.find(',', wanted_game.size()) : std::string::npos;
            if (status_end != std::string::npos && line.compare(status_end + 1, std::string::npos, wanted_rest) == 0) {
                return true;
            }
        }
    }
    return false;
}

int SessionLogger::recover_unfinished_sessions()
{
    int written = 0;
    journal->settle_left_behind([this, &written](std::string_view text) {
        const auto record = decode_journal(text);
        if (!record) {
            return true; // not a journal this game can read: nothing to recover from it
        }
        if (record->game_key != game_key) {
            return false;
        }
        if (row_already_logged(*record)) {
            return true;
        }
        const std::string row = format_session_row(game_key, "stopped", record->started_at, record->last_answer_at,
                                                   record->language, record->metrics);
        if (!append_row(row)) {
            return false;
        }
        ++written;
        return true;
    });
    return written;
}
