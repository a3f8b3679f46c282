#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "log/log_dialect.hpp"
#include "log/log_storage.hpp"
#include "log/session_journal.hpp"
#include "log/session_records.hpp"

// Counts one play session and, when it ends, appends one summary row to
// <log_dir>/<game_key>_sessions.csv (UTF-8, CR LF after every row).

[[nodiscard]] LocalTime local_clock_now();

// "<game_key>_sessions.csv"; from the second on, "<game_key>_sessions_<number>.csv".
[[nodiscard]] std::string session_log_file_name(std::string_view game_key, int number = 1);
// 2025-03-14T09:05:02: whole seconds, the fraction dropped.
[[nodiscard]] std::string format_local_time(LocalTime time);
// A CSV field, quoted only when it holds a comma, a quote, a CR or an LF.
[[nodiscard]] std::string csv_field(std::string_view text);

// One session's row as named values, in the order of SESSION_CSV_HEADER. Its
// duration is `elapsed` where the time the session took was measured, else
// the time between its start and end, never below 0 (a clock put back).
[[nodiscard]] RowValues session_row_values(std::string_view game_key, std::string_view status, LocalTime started_at,
                                           LocalTime ended_at, std::string_view language,
                                           const std::map<std::string, long long>& metrics,
                                           std::optional<std::chrono::seconds> elapsed = std::nullopt);
// One session's row as the game writes it into its own log (without its line end).
[[nodiscard]] std::string format_session_row(std::string_view game_key, std::string_view status, LocalTime started_at,
                                             LocalTime ended_at, std::string_view language,
                                             const std::map<std::string, long long>& metrics);

inline constexpr std::string_view SESSION_CSV_HEADER =
    "game,status,started_at,ended_at,duration_seconds,language,levels_cleared,correct_actions,wrong_actions,"
    "hints_used,restarts,score";

class SessionLogger {
public:
    using Clock = std::function<LocalTime()>;
    // What a session's duration is measured with: a clock that is never put
    // back (the system's, given by the platform); without one, the time
    // between the wall clock's readings, never below 0.
    using ElapsedClock = std::function<std::chrono::steady_clock::time_point()>;

    // Rows go to <log_dir>/<game_key>_sessions.csv, or to the same file in the
    // fallback directory when the log directory cannot take them; `storage`
    // is the system's (locked appends, journals). The journal of the open
    // session lies beside the log unless another store is given.
    SessionLogger(std::string game_key, std::filesystem::path log_dir, std::shared_ptr<LogStorage> storage,
                  Clock clock = local_clock_now, FallbackDir fallback_dir = {},
                  std::unique_ptr<JournalStore> journal = nullptr);

    void use_elapsed_clock(ElapsedClock elapsed) { elapsed_clock = std::move(elapsed); }

    void start(std::string_view language = "ko");
    void increment(const std::string& key, long long amount = 1);
    void set_metric(const std::string& key, long long value);
    void set_metadata(const std::string& key, std::string value);
    void finish(std::string_view status);
    // After every answer, once its counters are in: the journal takes the
    // counters and the time of the answer.
    void note_answer();
    // The page is going away with the session open: the journal takes the time
    // of leaving and is marked as left, so that the next start writes this
    // session's row if the one written now does not reach storage in time.
    void note_page_closing();
    // Turns the journals of sessions that ended without their row (a crash, a
    // kill, a power cut, a closed tab) into "stopped" rows that end at their last
    // answer. A journal whose row is already in the log is only removed.
    // Gives the number of rows written.
    int recover_unfinished_sessions();
    // The same in steps, for a game that keeps drawing and hearing signals
    // meanwhile (thousands of journals take seconds): `begin` lists them, and
    // each step settles at least one and goes on until `until`. A step is
    // true while journals wait.
    void begin_recovering_unfinished_sessions();
    bool recover_unfinished_sessions_until(std::chrono::steady_clock::time_point until);
    // While the log is not there yet (the browser loads it from its storage
    // after the game has started), finished rows wait in memory...
    void hold_rows();
    // ...and go in once it is, followed by the recovery of journals left
    // behind. Gives the number of rows recovered.
    int release_held_rows();
    // False while rows are held: what the log says is not known yet.
    [[nodiscard]] bool log_is_there() const { return !holding_rows; }

    // The same game's logger for another player: its log, journals and
    // fallback in `folder` under this one's first folders (the first folders
    // themselves for an empty one). Only while no session is open.
    [[nodiscard]] SessionLogger in_player_folder(const std::filesystem::path& folder) const;
    // The first log's folder and its fallback, whichever player's logger this is:
    // where what all players share is kept.
    [[nodiscard]] std::vector<std::filesystem::path> home_dirs() const;

    [[nodiscard]] bool is_active() const { return active; }
    // The open session's start, as its row will give it (whole seconds); none while idle.
    [[nodiscard]] std::optional<LocalSeconds> session_start() const
    {
        if (!active || !started_at) {
            return std::nullopt;
        }
        return std::chrono::floor<std::chrono::seconds>(*started_at);
    }
    [[nodiscard]] const std::string& get_game_key() const { return game_key; }
    [[nodiscard]] std::filesystem::path log_file() const { return log_file_in(log_dir); }
    // The log and, where there is one, its per-user fallback, with the new logs
    // begun beside either (a file whose header could not be made sense of is
    // left as it is, and rows go to <game>_sessions_2.csv, _3 and so on):
    // every file a row may be in.
    [[nodiscard]] std::vector<std::filesystem::path> log_files() const;
    // The log's folder and, where there is one, the per-user fallback after it:
    // where the player's own files go, in that order.
    [[nodiscard]] std::vector<std::filesystem::path> log_dirs() const;
    // The row that `finish` would write now (without its line end).
    [[nodiscard]] std::string session_row(std::string_view status, LocalTime ended_at) const;

private:
    // The log in `dir`; number 2 and up: the new logs begun beside it.
    [[nodiscard]] std::filesystem::path log_file_in(const std::filesystem::path& dir, int number = 1) const;
    enum class Appended { whole, not_at_all, would_not_fit };
    // Appends the row to the file, fitted to it (after a header if the file is
    // new); a file whose header makes no sense is left as it is.
    Appended append_row_to(const std::filesystem::path& file, const RowValues& row) const;
    // Appends to the log, or to the fallback when the log cannot take it; when
    // none can, says so once on stderr (the journal keeps the session).
    bool append_row(const RowValues& row);
    // A row's values that tell it from others: start, end, correct, wrong, score.
    using RowKey = std::tuple<LocalSeconds, LocalSeconds, long long, long long, long long>;
    [[nodiscard]] static RowKey key_of(const JournalRecord& record);
    // Whether the session of a journal left behind has its row in the log.
    [[nodiscard]] bool row_already_logged(const JournalRecord& record);
    // Settles one journal's text: true when it may go.
    bool settle_journal(std::string_view text);
    void save_journal();

    std::string game_key;
    std::filesystem::path log_dir;
    // The folders of the first logger, from which each player's are found.
    std::filesystem::path home_dir;
    FallbackDir home_fallback;
    bool active = false;
    std::optional<LocalTime> started_at;
    LocalTime last_answer_at{};
    std::map<std::string, long long> metrics;
    std::map<std::string, std::string> metadata;
    Clock clock;
    ElapsedClock elapsed_clock;
    std::chrono::steady_clock::time_point started_elapsed{};
    FallbackDir fallback_dir;
    std::shared_ptr<LogStorage> storage;
    std::unique_ptr<JournalStore> journal;
    bool holding_rows = false;
    std::vector<RowValues> held_rows;
    // The rows at the end of the logs, read once while journals are settled.
    std::optional<std::set<RowKey>> logged_rows;
    int recovered_rows = 0;
    // A row no folder took has been said on stderr (once a run is enough).
    bool told_no_place = false;
};
