#include "log/shared_session_logger.hpp"

#include "base/paths.hpp"
#include "log/csv_text.hpp"
#include "log/session_records.hpp"

#include <array>
#include <cstdio>
#include <ctime>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;
using namespace std::chrono;

namespace {

constexpr std::array<std::string_view, 6> COUNTERS{"levels_cleared", "correct_actions", "wrong_actions",
                                                   "hints_used",     "restarts",        "score"};
constexpr std::string_view ROW_END = "\r\n";
// How many new logs may be begun beside a log that cannot take rows.
constexpr int NEW_LOGS_BESIDE = 8;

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
    return csv_field_for(text, ',');
}

SessionLogger::SessionLogger(std::string key, fs::path directory, std::shared_ptr<LogStorage> system_storage,
                             Clock wall_clock, FallbackDir fallback, std::unique_ptr<JournalStore> journal_store)
    : game_key(std::move(key)), log_dir(std::move(directory)), home_dir(log_dir), home_fallback(fallback),
      clock(std::move(wall_clock)), fallback_dir(std::move(fallback)), storage(std::move(system_storage)),
      journal(std::move(journal_store))
{
    if (!journal) {
        journal = storage->journal_store(game_key, log_dir, fallback_dir);
    }
}

SessionLogger SessionLogger::in_player_folder(const fs::path& folder) const
{
    if (active) {
        throw std::logic_error("a session is open: its row belongs to its own player");
    }
    if (folder.empty()) {
        SessionLogger home(game_key, home_dir, storage, clock, home_fallback);
        home.holding_rows = holding_rows;
        home.elapsed_clock = elapsed_clock;
        return home;
    }
    FallbackDir fallback;
    if (home_fallback) {
        fallback = [base = home_fallback, folder]() -> std::optional<fs::path> {
            const std::optional<fs::path> dir = base();
            return dir ? std::optional<fs::path>(*dir / folder) : std::nullopt;
        };
    }
    SessionLogger player(game_key, home_dir / folder, storage, clock, std::move(fallback));
    player.home_dir = home_dir;
    player.home_fallback = home_fallback;
    player.holding_rows = holding_rows;
    player.elapsed_clock = elapsed_clock;
    return player;
}

std::vector<fs::path> SessionLogger::home_dirs() const
{
    return folder_and_fallback(home_dir, home_fallback);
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
        for (int number = 2; number <= NEW_LOGS_BESIDE + 1; ++number) {
            if (is_regular_file_path(log_file_in(dir, number))) {
                files.push_back(log_file_in(dir, number));
            }
        }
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
    if (elapsed_clock) {
        started_elapsed = elapsed_clock();
    }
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

RowValues session_row_values(std::string_view game_key, std::string_view status, LocalTime started_at,
                             LocalTime ended_at, std::string_view language,
                             const std::map<std::string, long long>& metrics, std::optional<seconds> elapsed)
{
    // Truncated towards zero.
    const auto duration = elapsed ? *elapsed : std::max(duration_cast<seconds>(ended_at - started_at), seconds(0));
    RowValues row{
        {"game", std::string(game_key)},
        {"status", std::string(status)},
        {"started_at", format_local_time(started_at)},
        {"ended_at", format_local_time(ended_at)},
        {"duration_seconds", std::to_string(duration.count())},
        {"language", std::string(language)},
    };
    for (const std::string_view counter : COUNTERS) {
        const auto found = metrics.find(std::string(counter));
        row.emplace_back(std::string(counter), std::to_string(found == metrics.end() ? 0 : found->second));
    }
    return row;
}

std::string format_session_row(std::string_view game_key, std::string_view status, LocalTime started_at,
                               LocalTime ended_at, std::string_view language,
                               const std::map<std::string, long long>& metrics)
{
    return row_in_dialect(LogDialect{}, session_row_values(game_key, status, started_at, ended_at, language, metrics));
}

std::string SessionLogger::session_row(std::string_view status, LocalTime ended_at) const
{
    const auto language = metadata.find("language");
    return format_session_row(game_key, status, started_at.value_or(ended_at), ended_at,
                              language == metadata.end() ? "ko" : language->second, metrics);
}

std::string session_log_file_name(std::string_view game_key, int number)
{
    std::string name(game_key);
    name += "_sessions";
    if (number > 1) {
        name += '_';
        name += std::to_string(number);
    }
    name += ".csv";
    return name;
}

fs::path SessionLogger::log_file_in(const fs::path& dir, int number) const
{
    return dir / session_log_file_name(game_key, number);
}

SessionLogger::Appended SessionLogger::append_row_to(const fs::path& file, const RowValues& row) const
{
    std::error_code ignored;
    fs::create_directories(file.parent_path(), ignored);
    bool would_not_fit = false;
    const bool whole = storage->append_whole_or_nothing(file, [&row, &would_not_fit](const AppendTarget& target) {
        // An empty file (a crash between its creation and its first row) takes
        // the header first.
        if (target.empty) {
            return std::string(SESSION_CSV_HEADER) + std::string(ROW_END) + row_in_dialect(LogDialect{}, row) +
                   std::string(ROW_END);
        }
        // A file a spreadsheet saved back gets the row in its own separator,
        // column order and line end; one whose header makes no sense, none.
        const auto dialect = log_dialect_of(target.head, target.head.size() < APPEND_HEAD_BYTES);
        if (!dialect) {
            would_not_fit = true;
            return std::string();
        }
        // A last line left open is closed before the new row.
        return (target.ends_with_line_end ? std::string() : dialect->line_end) + row_in_dialect(*dialect, row) +
               dialect->line_end;
    });
    return whole ? Appended::whole : would_not_fit ? Appended::would_not_fit : Appended::not_at_all;
}

bool SessionLogger::append_row(const RowValues& row)
{
    // The row goes to the first place that takes it whole: the log, or where
    // it would not fit the row, a new log beside it; then the same in the
    // fallback. A failed attempt leaves its file as it was, so no file ever
    // holds half a row.
    for (const fs::path& dir : log_dirs()) {
        for (int number = 1; number <= NEW_LOGS_BESIDE + 1; ++number) {
            const Appended appended = append_row_to(log_file_in(dir, number), row);
            if (appended == Appended::whole) {
                storage->rows_appended();
                return true;
            }
            if (appended == Appended::not_at_all) {
                break;
            }
        }
    }
    if (!told_no_place) {
        told_no_place = true;
        std::string tried;
        for (const fs::path& dir : log_dirs()) {
            tried += (tried.empty() ? "" : ", ") + path_to_utf8(dir);
        }
        std::fprintf(stderr,
                     "jogakmal: the session could not be saved: no folder takes the log (tried %s). "
                     "기록을 저장할 곳이 없습니다.\n",
                     tried.empty() ? "none" : tried.c_str());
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
    const auto language = metadata.find("language");
    std::optional<seconds> elapsed;
    if (elapsed_clock) {
        elapsed = std::max(duration_cast<seconds>(elapsed_clock() - started_elapsed), seconds(0));
    }
    RowValues row = session_row_values(game_key, status, *started_at, last_answer_at,
                                       language == metadata.end() ? "ko" : language->second, metrics, elapsed);
    if (holding_rows) {
        // The log is still loading: the row waits in memory, and its journal
        // stays until the row is in the log.
        held_rows.push_back(std::move(row));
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
    std::vector<RowValues> rows;
    rows.swap(held_rows);
    for (const RowValues& row : rows) {
        append_row(row); // a row that finds no place still has its journal
    }
    // The journals of the rows just written are removed; any others become rows.
    return recover_unfinished_sessions();
}

namespace {

// The end of a log file, enough to hold the last rows written before a crash,
// under the file's header line so that its columns and separator are known.
std::string read_log_tail(const fs::path& file)
{
    constexpr std::uintmax_t tail_bytes = 256 * 1024;
    if (!is_regular_file_path(file)) {
        return {};
    }
    std::error_code error;
    const std::uintmax_t size = fs::file_size(file, error);
    if (error) {
        return {};
    }
    const std::uintmax_t from = size > tail_bytes ? size - tail_bytes : 0;
    std::string text;
    if (from > 0) {
        const FirstLine first = first_line(read_file_part(file, 0, APPEND_HEAD_BYTES));
        text = std::string(first.line) + "\n";
    }
    text += read_file_part(file, from);
    return text;
}

} // namespace

SessionLogger::RowKey SessionLogger::key_of(const JournalRecord& record)
{
    const auto counter = [&record](const char* name) {
        const auto found = record.metrics.find(name);
        return found == record.metrics.end() ? 0 : found->second;
    };
    // The journal's last time is the row's end: finish() sets it before writing.
    return {floor<seconds>(record.started_at), floor<seconds>(record.last_answer_at), counter("correct_actions"),
            counter("wrong_actions"), counter("score")};
}

bool SessionLogger::row_already_logged(const JournalRecord& record)
{
    // A row is this session's when its values (not its bytes: a spreadsheet
    // may have saved the log back in its own way) match what the journal
    // holds. Its status may be either. The logs are read once for all the
    // journals of one recovery.
    if (!logged_rows) {
        logged_rows.emplace();
        for (const fs::path& file : log_files()) {
            for (const SessionRecord& logged : read_log_text(read_log_tail(file)).sessions) {
                if (!logged.game || *logged.game == game_key) {
                    logged_rows->emplace(logged.started_at, logged.ended_at, logged.correct, logged.wrong,
                                         logged.score);
                }
            }
        }
    }
    return logged_rows->contains(key_of(record));
}

bool SessionLogger::settle_journal(std::string_view text)
{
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
    const RowValues row = session_row_values(game_key, "stopped", record->started_at, record->last_answer_at,
                                             record->language, record->metrics);
    if (!append_row(row)) {
        return false;
    }
    logged_rows->insert(key_of(*record));
    ++recovered_rows;
    return true;
}

void SessionLogger::begin_recovering_unfinished_sessions()
{
    logged_rows.reset();
    journal->list_left_behind();
}

bool SessionLogger::recover_unfinished_sessions_until(steady_clock::time_point until)
{
    const auto settle = [this](std::string_view text) { return settle_journal(text); };
    do {
        if (!journal->settle_next(settle)) {
            logged_rows.reset();
            return false;
        }
    } while (steady_clock::now() < until);
    return true;
}

int SessionLogger::recover_unfinished_sessions()
{
    const int before = recovered_rows;
    begin_recovering_unfinished_sessions();
    while (recover_unfinished_sessions_until(steady_clock::time_point::max())) {
    }
    return recovered_rows - before;
}
