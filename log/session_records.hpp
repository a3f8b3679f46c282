#pragma once

#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Reads the session log back for the records screen: every row of the log and
// of its per-user fallback file, merged by start time. Only reads; rows it
// cannot make sense of are skipped and counted.

using LocalSeconds = std::chrono::local_seconds;

struct SessionRecord {
    std::string status; // "completed" or "stopped"
    LocalSeconds started_at{};
    LocalSeconds ended_at{};
    long long duration_seconds = 0;
    // The levels the session got through. The log's own column stays 0, so the
    // row itself tells: a completed game went through all of them, a stopped
    // one through every six answers given.
    long long levels_cleared = 0;
    long long correct = 0; // right at the first try
    long long wrong = 0;   // every wrong try
    long long score = 0;   // -1 when the row's score cannot be read
    // The row's game, only to know the row again; null when it names none.
    // Shared by the rows that name the same one: a long log is read without
    // a string made for each of its rows.
    std::shared_ptr<const std::string> game;
    // Answers shown after a second wrong try ("try again"): each of those
    // questions counts two wrong tries, so it stands for one answer less.
    long long hints = 0;
    // Questions missed before that came back in the session ("missed words
    // come back"), and how many of them were right: from the game's tallies,
    // which sit beside the log. The row's counts include them.
    long long came_back = 0;
    long long right_again = 0;
};

// One session's comebacks, as the game keeps them; known by the session's start.
struct ReviewTally {
    LocalSeconds started_at{};
    long long came_back = 0;
    long long right_again = 0;

    friend bool operator==(const ReviewTally&, const ReviewTally&) = default;
};

struct LogReading {
    std::vector<SessionRecord> sessions; // oldest first
    int malformed_rows = 0;
};

// RFC 4180 records: quoted fields with "" inside, CR LF or LF, the last line
// with or without its line end.
[[nodiscard]] std::vector<std::vector<std::string>> parse_csv(std::string_view text);
// "2025-03-14T09:05:02"; false for anything else, an impossible date included.
[[nodiscard]] bool parse_local_time(std::string_view text, LocalSeconds& out);

// One log's text. The header names the columns (in any order, with others
// beside them); a file without one is read in the order the game writes.
[[nodiscard]] LogReading read_log_text(std::string_view text);
// The files that exist among `files` (regular files only), merged by start time.
[[nodiscard]] LogReading read_log_files(const std::vector<std::filesystem::path>& files);
// Puts each tally on the row of the session it belongs to; the levels such a
// row went through then leave its comebacks out.
void add_review_tallies(LogReading& reading, const std::vector<ReviewTally>& tallies);

struct AccuracyPoint {
    LocalSeconds started_at{};
    int percent = 0;
};

struct WeekMinutes {
    std::chrono::local_days monday{};
    long long seconds = 0;
    long long minutes = 0; // rounded to the nearest minute
};

inline constexpr std::size_t ACCURACY_SESSIONS = 30;
inline constexpr std::size_t PRACTICE_WEEKS = 8;

struct RecordsSummary {
    int sessions = 0;
    int completed_games = 0;
    long long highest_level = 0;
    int malformed_rows = 0;
    // Of every session: the questions that came back, and those then right.
    long long came_back = 0;
    long long right_again = 0;
    // The carer's weekly goal in minutes (a setting, not the log's); 0: none.
    int weekly_goal = 0;
    // Whose records these are: empty for the unnamed player.
    std::string player_name;
    std::vector<SessionRecord> recent;               // newest first
    std::vector<AccuracyPoint> accuracy;             // the last sessions with answers, oldest first
    std::array<WeekMinutes, PRACTICE_WEEKS> weeks{}; // oldest first; the last is the week of `now`
};

// Correct answers as a whole percentage of all answers; -1 without answers.
[[nodiscard]] int accuracy_percent(const SessionRecord& session);
[[nodiscard]] RecordsSummary summarize_records(const LogReading& reading, LocalSeconds now,
                                               std::size_t recent_count = 10);
