/*
 * Checks how session logs are read and summarised, from raw CSV text up to the weekly and accuracy
 * figures. The first tests pin down parse_csv and parse_local_time, the next ones pass whole logs
 * to read_log_text and compare the sessions and the count of malformed rows, and the summary tests
 * fill a LogReading by hand so that they don't depend on the reader. Small helpers build rows,
 * times and spreadsheet-style copies in memory; only the merge test writes to disk, in a temporary
 * directory. The tests share no mutable state and can run in any order.
 */
#include "log/session_records.hpp"
#include "log/shared_session_logger.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono;

namespace {

// Spelled out here, unlike the later tests that use SESSION_CSV_HEADER, so these cases keep their
// own fixed copy of the twelve column names.
const std::string HEADER = "game,status,started_at,ended_at,duration_seconds,language,levels_cleared,"
                           "correct_actions,wrong_actions,hints_used,restarts,score\r\n";

// The row ends in CRLF, so rows can be appended to HEADER or to each other directly. Hints and
// restarts are 0 and the score repeats `correct`.
std::string row(const char* status, const char* start, const char* end, int seconds, int levels, int correct, int wrong)
{
    return std::string("orvanta_61_word_completion,") + status + "," + start + "," + end + "," +
           std::to_string(seconds) + ",ko," + std::to_string(levels) + "," + std::to_string(correct) + "," +
           std::to_string(wrong) + ",0,0," + std::to_string(correct) + "\r\n";
}

// Builds a time on the local calendar with no time zone conversion. Nothing is range-checked: an
// hour of 24 would roll into the next day.
LocalSeconds at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    // year{y} makes the slashes build a date; with plain integers 2026 / 12 / 1 would be the
    // division result 168.
    return local_days{year{y} / mo / d} + hours{h} + minutes{mi} + seconds{s};
}

} // namespace

TEST(Csv, QuotedFieldsLineEndsAndTheLastLine)
{
    // The input mixes the hard cases: a separator, a doubled quote and a line feed inside quotes,
    // a trailing comma that must give an empty third field, and a last line without a line end.
    const auto records = parse_csv("a,\"b,c\",\"say \"\"hi\"\"\"\r\nx,\"two\nlines\",\nlast,line");
    ASSERT_EQ(records.size(), 3U);
    EXPECT_EQ(records[0], (std::vector<std::string>{"a", "b,c", "say \"hi\""}));
    EXPECT_EQ(records[1], (std::vector<std::string>{"x", "two\nlines", ""}));
    EXPECT_EQ(records[2], (std::vector<std::string>{"last", "line"}));
    // Empty text gives no record at all, not one record with an empty field.
    EXPECT_TRUE(parse_csv("").empty());
}

// The Korean forms use a twelve-hour clock: 오후 (PM) 1:05:02 is 13:05:02, and 오전 (AM) 12:30 is
// 00:30, so 12 AM must become hour 0 and not stay 12.
TEST(Csv, LocalTimes)
{
    // The game's own form and the forms a spreadsheet writes back.
    const std::pair<const char*, LocalSeconds> good[] = {
        {"2026-02-28T23:59:59", at(2026, 2, 28, 23, 59, 59)},
        {"2026-12-01 09:05:02", at(2026, 12, 1, 9, 5, 2)},
        {"2026-12-01 09:05", at(2026, 12, 1, 9, 5)},
        {"2026-12-01T09:05", at(2026, 12, 1, 9, 5)},
        {"2026/12/01 9:05:02", at(2026, 12, 1, 9, 5, 2)},
        {"2026. 12. 1. 9:05", at(2026, 12, 1, 9, 5)},
        {"2026. 12. 1. 오후 1:05:02", at(2026, 12, 1, 13, 5, 2)},
        {"2026. 12. 1. 오전 12:30", at(2026, 12, 1, 0, 30)},
        {"01.12.2026 09:05:02", at(2026, 12, 1, 9, 5, 2)},
    };
    for (const auto& [text, expected] : good) {
        // Reset for each form, so a parse that leaves the time untouched can't pass on the value
        // of the form before it.
        LocalSeconds time{};
        EXPECT_TRUE(parse_local_time(text, time)) << text;
        EXPECT_EQ(time, expected) << text;
    }
    LocalSeconds time{};
    // Rejected here are days, months and hours out of range (2026 has no 29 February), a zone
    // suffix, a signed year, a missing time or missing minutes, 13 o'clock with a PM marker,
    // two-digit years and the slashed form with the year last.
    for (const char* bad : {"2026-02-29T10:00:00", "2026-13-01T10:00:00", "2026-01-01T24:00:00", "2026-01-01T10:00:00Z",
                            "+026-01-01T10:00:00", "2026-01-01", "2026-01-01T10", "2026. 1. 1. 오후 13:00",
                            "26-01-01 10:00", "01.12.26 10:00", "1/12/2026 10:00", "yesterday", ""}) {
        EXPECT_FALSE(parse_local_time(bad, time)) << bad;
    }
}

// One log text with the number of sessions it must yield and the number of rows that must be
// counted as malformed.
struct ReaderCase {
    const char* name;
    std::string text;
    std::size_t sessions;
    int malformed;
};

TEST(LogReader, TableOfFiles)
{
    const std::string good = row("completed", "2026-12-01T10:00:00", "2026-12-01T10:20:00", 1200, 20, 100, 20);
    const std::string stopped = row("stopped", "2026-12-02T09:00:00", "2026-12-02T09:05:00", 300, 1, 6, 3);
    // Blank lines count neither as sessions nor as malformed. In "malformed rows" the four rejects
    // are the garbage line, the hour 25, the duration "x" and the row cut off after three fields,
    // while the good rows around them give 2 sessions. In the last case a second header changes
    // the column layout for the rows below it, and a row without an end time still counts as a
    // session.
    const ReaderCase cases[] = {
        {"empty file", "", 0, 0},
        {"header only", HEADER, 0, 0},
        {"two rows", HEADER + good + stopped, 2, 0},
        {"no final line feed", HEADER + good + stopped.substr(0, stopped.size() - 2), 2, 0},
        {"LF line ends",
         "game,status,started_at,ended_at,duration_seconds,language,levels_cleared,correct_actions,"
         "wrong_actions,hints_used,restarts,score\norvanta_61_word_completion,stopped,"
         "2026-12-02T09:00:00,2026-12-02T09:05:00,300,ko,1,6,3,0,0,6\n",
         1, 0},
        {"no header", good + stopped, 2, 0},
        {"blank lines", HEADER + "\r\n" + good + "\r\n\r\n", 1, 0},
        {"malformed rows",
         HEADER + good + "garbage\r\n" + row("stopped", "2026-12-02T25:00:00", "2026-12-02T09:05:00", 1, 1, 1, 1) +
             "orvanta_61_word_completion,stopped,2026-12-02T09:00:00,2026-12-02T09:05:00,x,ko,1,6,"
             "3,0,0,6\r\n" +
             "orvanta_61_word_completion,stopped,2026-12-02T09:00:00\r\n" + stopped,
         2, 4},
        {"other header: reordered, extra and missing columns",
         "started_at,correct_actions,status,wrong_actions,note,levels_cleared,ended_at\r\n"
         "2026-12-03T08:00:00,5,stopped,1,\"a, quoted note\",1,2026-12-03T08:02:30\r\n",
         1, 0},
        {"a second header further down", HEADER + good + "status,started_at\r\nstopped,2026-12-04T08:00:00\r\n", 2, 0},
    };
    // EXPECT instead of ASSERT lets the remaining cases run after a failure, and the case name in
    // the message tells which one it was.
    for (const auto& c : cases) {
        const LogReading reading = read_log_text(c.text);
        EXPECT_EQ(reading.sessions.size(), c.sessions) << c.name;
        EXPECT_EQ(reading.malformed_rows, c.malformed) << c.name;
    }

    // Index 8 is the reordered-header case; a case inserted before it in the table would shift
    // this index.
    const LogReading other = read_log_text(cases[8].text);
    ASSERT_EQ(other.sessions.size(), 1U);
    const SessionRecord& s = other.sessions[0];
    EXPECT_EQ(s.status, "stopped");
    EXPECT_EQ(s.started_at, at(2026, 12, 3, 8));
    // 08:00:00 to 08:02:30 is 150 seconds.
    EXPECT_EQ(s.duration_seconds, 150) << "without its column the duration is the time between start and end";
    EXPECT_EQ(s.correct, 5);
    EXPECT_EQ(s.wrong, 1);
    EXPECT_EQ(s.levels_cleared, 1);
}

// The expected figures fit questions = correct + wrong - hints, with six questions to a level. For
// "3,5,2" that is 3 + 5 - 2 = 6 questions, so 1 level and 3 of 6 right, 50 percent. For "4,1,9"
// the hints are ignored: 4 + 1 = 5 questions, too few for a level, and 4 of 5 is 80 percent.
TEST(LogReader, AnswersShownAfterTwoWrongTriesCountOneQuestionEach)
{
    // correct, wrong, hints -> questions answered (and so levels), first-try accuracy
    struct Case {
        // Pasted into the row as raw text, so that "6,6," can leave the hints field empty, which a
        // number could not express.
        const char* counts;
        long long levels;
        int percent;
    };
    const Case cases[] = {
        {"6,0,0", 1, 100}, {"0,6,0", 1, 0}, // six wrong answers, no second tries
        {"3,5,2", 1, 50},                   // two questions shown (4 wrong tries), one right at the second try
        {"4,4,2", 1, 67},                   // two questions shown, none right at a second try
        {"4,1,9", 0, 80},                   // more answers shown than wrong tries allow (hand-edited): counted as none
        {"6,6,", 2, 50},                    // an emptied hint column: no hints
    };
    for (const Case& c : cases) {
        // The levels_cleared column is written as 0 in each case, so the expected 1 and 2 can only
        // come from the answer counts.
        const LogReading reading = read_log_text(HEADER +
                                                 "orvanta_61_word_completion,stopped,2026-12-02T09:00:00,"
                                                 "2026-12-02T09:05:00,300,ko,0," +
                                                 std::string(c.counts) + ",0,3\r\n");
        ASSERT_EQ(reading.sessions.size(), 1U) << c.counts;
        EXPECT_EQ(reading.sessions[0].levels_cleared, c.levels) << c.counts;
        EXPECT_EQ(accuracy_percent(reading.sessions[0]), c.percent) << c.counts;
    }
}

TEST(LogReader, BothFilesMergedByStartTimeAndNeverWritten)
{
    // The process ID keeps test runs going on at the same time out of each other's directory.
    const fs::path dir = fs::temp_directory_path() / ("jogakmal_records_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The `correct` value of each row is its expected place in the merged order: 1 and 3 go into
    // the main file and 2 into the fallback, so reading the files one after the other without
    // sorting would give 1, 3, 2.
    const std::string main_text = std::string(HEADER) +
                                  row("stopped", "2026-12-01T10:00:00", "2026-12-01T10:01:00", 60, 0, 1, 0) +
                                  row("stopped", "2026-12-03T10:00:00", "2026-12-03T10:01:00", 60, 0, 3, 0);
    const std::string fallback_text =
        HEADER + row("completed", "2026-12-02T10:00:00", "2026-12-02T10:30:00", 1800, 20, 2, 0);
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is read. Binary mode keeps CRLF as it is, so the size check below holds on
    // each platform.
    std::ofstream(dir / "main.csv", std::ios::binary) << main_text;
    std::ofstream(dir / "fallback.csv", std::ios::binary) << fallback_text;
    const auto before = fs::last_write_time(dir / "main.csv");

    // A missing file and a directory are passed along with the real logs; they must add no
    // sessions and not stop the reading.
    const LogReading reading = read_log_files({dir / "main.csv", dir / "fallback.csv", dir / "missing.csv", dir});
    ASSERT_EQ(reading.sessions.size(), 3U);
    EXPECT_EQ(reading.sessions[0].correct, 1);
    EXPECT_EQ(reading.sessions[1].correct, 2);
    EXPECT_EQ(reading.sessions[2].correct, 3);
    EXPECT_EQ(fs::file_size(dir / "main.csv"), main_text.size());

    // A log edited by hand out of time order is still shown in time order.
    std::ofstream(dir / "edited.csv", std::ios::binary)
        << HEADER + row("stopped", "2026-12-05T10:00:00", "2026-12-05T10:01:00", 60, 0, 5, 0) +
               row("stopped", "2026-12-04T10:00:00", "2026-12-04T10:01:00", 60, 0, 4, 0);
    const LogReading all = read_log_files({dir / "edited.csv", dir / "main.csv", dir / "fallback.csv"});
    ASSERT_EQ(all.sessions.size(), 5U);
    for (std::size_t i = 0; i < all.sessions.size(); ++i) {
        EXPECT_EQ(all.sessions[i].correct, static_cast<long long>(i + 1)) << i;
    }
    // Together with the size check above, this shows that neither reading changed the log. The
    // time was taken after the file was written and before the first read.
    EXPECT_EQ(fs::last_write_time(dir / "main.csv"), before);
    fs::remove_all(dir);
}

TEST(RecordsSummary, FiguresOfAFewWeeks)
{
    LogReading reading;
    // The values go in by position, so their order must match SessionRecord. The end time is
    // derived from start and seconds, and `correct` is passed a second time near the end.
    const auto add = [&](const char* status, LocalSeconds start, long long seconds, long long levels, long long correct,
                         long long wrong) {
        reading.sessions.push_back(
            {status, start, start + std::chrono::seconds{seconds}, seconds, levels, correct, wrong, correct, nullptr});
    };
    // 2026-12-15 is a Tuesday: its week began on Monday the 14th.
    add("completed", at(2026, 10, 1, 9), 3600, 20, 110, 10); // long before the eight weeks
    add("stopped", at(2026, 10, 26, 9), 600, 2, 10, 2);      // Monday of the first of the eight weeks
    // Starts at 23:59 and runs 90 seconds, past midnight into Monday. All of it must count for the
    // week of its start, weeks[6].
    add("stopped", at(2026, 12, 13, 23, 59), 90, 0, 0, 0);   // Sunday: the week before, no answers
    add("completed", at(2026, 12, 14, 0, 0), 1530, 20, 90, 30);
    add("stopped", at(2026, 12, 15, 8), 29, 1, 5, 1);
    // The time passed in stands for "now" and fixes which eight weeks are shown; the 3 limits the
    // list of recent sessions.
    const RecordsSummary summary = summarize_records(reading, at(2026, 12, 15, 12), 3);

    // The totals cover the whole log, including the October session that is too old for the weekly
    // figures.
    EXPECT_EQ(summary.sessions, 5);
    EXPECT_EQ(summary.completed_games, 2);
    EXPECT_EQ(summary.highest_level, 20);
    ASSERT_EQ(summary.recent.size(), 3U);
    EXPECT_EQ(summary.recent[0].started_at, at(2026, 12, 15, 8)) << "newest first";
    ASSERT_EQ(summary.accuracy.size(), 4U) << "a session without answers has no accuracy";
    // Accuracy runs oldest first, the reverse of `recent`, and is rounded to the nearest percent:
    // 110 / 120 is 91.7, so 92.
    EXPECT_EQ(summary.accuracy[0].percent, 92); // 110 of 120
    EXPECT_EQ(summary.accuracy[1].percent, 83); // 10 of 12
    EXPECT_EQ(summary.accuracy[2].percent, 75);
    EXPECT_EQ(summary.accuracy[3].percent, 83); // 5 of 6
    EXPECT_EQ(summary.weeks[0].monday, local_days{year{2026} / 10 / 26});
    EXPECT_EQ(summary.weeks[7].monday, local_days{year{2026} / 12 / 14});
    EXPECT_EQ(summary.weeks[0].minutes, 10);
    EXPECT_EQ(summary.weeks[6].minutes, 2);  // 90 s rounds to 2 minutes
    // 1559 seconds are 25.98 minutes, so cutting off the fraction would give 25 and fail here.
    EXPECT_EQ(summary.weeks[7].minutes, 26); // 1530 + 29 s
    // Weeks without sessions stay in the list with 0 minutes, which keeps the weeks evenly spaced.
    for (int i = 1; i < 6; ++i) {
        EXPECT_EQ(summary.weeks[static_cast<std::size_t>(i)].minutes, 0) << i;
    }
}

TEST(RecordsSummary, OnlyTheLastThirtySessionsWithAnswersAreCharted)
{
    LogReading reading;
    for (int i = 0; i < 40; ++i) {
        // Session i has i right answers, so session 0 has none and can't be charted. Of sessions 1
        // to 39 the last thirty are 10 to 39, which is why the chart must start at hour 10.
        reading.sessions.push_back(
            {"stopped", at(2026, 11, 1) + hours{i}, at(2026, 11, 1) + hours{i}, 60, 0, i, 0, i, nullptr});
    }
    const RecordsSummary summary = summarize_records(reading, at(2026, 12, 15));
    ASSERT_EQ(summary.accuracy.size(), ACCURACY_SESSIONS);
    EXPECT_EQ(summary.accuracy.front().started_at, at(2026, 11, 1) + hours{10});
    // Without a third argument the recent list holds ten sessions.
    EXPECT_EQ(summary.recent.size(), 10U);
    EXPECT_EQ(summarize_records(LogReading{}, at(2026, 12, 15)).sessions, 0);
}

namespace {

// Rows as the game writes them: a few sessions, one a day from 1 December.
std::vector<std::string> game_rows(int count)
{
    std::vector<std::string> rows;
    for (int i = 0; i < count; ++i) {
        // i % 28 keeps the dates within December, so row 28 falls on the 1st again, at 09:28. The
        // minutes keep the start times distinct, but more than 28 rows are no longer in time
        // order.
        const LocalTime start = local_days{year{2026} / 12 / 1} + days{i % 28} + hours{9} + minutes{i};
        // Duration and counts vary with i, so a reader that mixes up rows or columns gives
        // different values. The row comes without a line end; joined() adds it.
        rows.push_back(format_session_row("orvanta_61_word_completion", i % 3 == 0 ? "completed" : "stopped", start,
                                          start + seconds{600 + i}, "ko",
                                          {{"levels_cleared", 0},
                                           {"correct_actions", 10 + i % 7},
                                           {"wrong_actions", i % 5},
                                           {"hints_used", 0},
                                           {"restarts", 0},
                                           {"score", 10 + i % 7}}));
    }
    return rows;
}

std::string joined(const std::string& header, const std::vector<std::string>& rows, std::string_view line_end)
{
    std::string text = header + std::string(line_end);
    for (const std::string& r : rows) {
        text += r + std::string(line_end);
    }
    return text;
}

// A row's fields, the way a spreadsheet saves them back: with `separator`,
// every field quoted, the times as "2026-12-01 09:05:02".
std::string resaved(const std::string& row, char separator)
{
    std::string out;
    // Starts with one empty field so that back() is valid from the first character. The plain
    // split on commas is enough because these rows have no quoted fields.
    std::vector<std::string> fields{""};
    for (const char c : row) {
        if (c == ',') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    for (std::size_t i = 0; i < fields.size(); ++i) {
        std::string field = fields[i];
        // Recognises a time by its 19 characters and the T at index 10, as in
        // "2026-12-01T09:05:02".
        if (field.size() == 19 && field[10] == 'T') {
            field[10] = ' ';
        }
        out += (i ? std::string(1, separator) : std::string()) + "\"" + field + "\"";
    }
    return out;
}

} // namespace

TEST(LogReader, WhatSpreadsheetsSaveBackReadsAsTheGameWroteIt)
{
    const std::vector<std::string> rows = game_rows(6);
    const std::string header(SESSION_CSV_HEADER);
    // The baseline for all variants. The asserts below make sure it is complete, since two
    // readings that both lost rows would compare as equal.
    const LogReading original = read_log_text(joined(header, rows, "\r\n"));
    ASSERT_EQ(original.sessions.size(), 6U);
    ASSERT_EQ(original.malformed_rows, 0);

    std::vector<std::string> semicolons;
    std::vector<std::string> tabs;
    for (const std::string& r : rows) {
        semicolons.push_back(resaved(r, ';'));
        tabs.push_back(resaved(r, '\t'));
    }
    std::string semicolon_header = header;
    std::replace(semicolon_header.begin(), semicolon_header.end(), ',', ';');
    std::string tab_header = header;
    std::replace(tab_header.begin(), tab_header.end(), ',', '\t');
    std::string reordered = "note,score,wrong_actions,correct_actions,levels_cleared,language,duration_seconds,"
                            "ended_at,started_at,status,game\n";
    for (const std::string& r : rows) {
        std::vector<std::string> fields{""};
        for (const char c : r) {
            // Works as a statement because both branches yield a reference to a std::string: a
            // comma opens a new field and other characters extend the last one.
            c == ',' ? fields.emplace_back() : fields.back() += c;
        }
        // Writes the fields in reverse, 11 down to 0, matching the header above. Fields 9 and 10,
        // hints and restarts, are left out, and the quoted note holds a comma that must not shift
        // the columns.
        reordered += "\"a carer's, note\"," + fields[11] + "," + fields[8] + "," + fields[7] + "," + fields[6] + "," +
                     fields[5] + "," + fields[4] + "," + fields[3] + "," + fields[2] + "," + fields[1] + "," +
                     fields[0] + "\n";
    }
    // The byte-order mark stands directly before "game" and must not become part of that column
    // name. The variants with a lone CR check that it ends a line by itself.
    const std::pair<const char*, std::string> variants[] = {
        {"LF", joined(header, rows, "\n")},
        {"CR only", joined(header, rows, "\r")},
        {"byte-order mark", std::string("\xEF\xBB\xBF") + joined(header, rows, "\r\n")},
        {"semicolons, quoted, reformatted times", joined(semicolon_header, semicolons, "\r\n")},
        {"tabs, CR only", std::string("\xEF\xBB\xBF") + joined(tab_header, tabs, "\r")},
        {"a column added in front, the others reordered", reordered},
    };
    for (const auto& [name, text] : variants) {
        const LogReading reading = read_log_text(text);
        EXPECT_EQ(reading.malformed_rows, 0) << name;
        ASSERT_EQ(reading.sessions.size(), original.sessions.size()) << name;
        for (std::size_t i = 0; i < reading.sessions.size(); ++i) {
            const SessionRecord& a = reading.sessions[i];
            const SessionRecord& b = original.sessions[i];
            EXPECT_TRUE(a.status == b.status && a.started_at == b.started_at && a.ended_at == b.ended_at &&
                        a.duration_seconds == b.duration_seconds && a.correct == b.correct && a.wrong == b.wrong &&
                        a.levels_cleared == b.levels_cleared)
                << name << ", row " << i;
        }
    }
}

TEST(LogReader, OneBadLineCostsOnlyThatLine)
{
    std::vector<std::string> rows = game_rows(200);
    std::vector<std::string> quote = rows;
    const std::string game_field = "orvanta_61_word_completion,";
    // The quote opens before the status and is never closed. A parser without recovery would take
    // the other hundred rows into this one field; the reader must give up only this row, leaving
    // 199.
    quote[99] = game_field + "\"" + rows[99].substr(game_field.size()); // an unbalanced quote in row 100
    const LogReading after_quote = read_log_text(joined(std::string(SESSION_CSV_HEADER), quote, "\r\n"));
    EXPECT_EQ(after_quote.sessions.size(), 199U);
    EXPECT_EQ(after_quote.malformed_rows, 1);

    // A megabyte of binary garbage in the middle, quotes, separators and line ends among it.
    std::string garbage;
    // A fixed seed with unsigned arithmetic, which wraps without undefined behaviour, gives the
    // same garbage on each run.
    unsigned seed = 61;
    for (int i = 0; i < 1024 * 1024; ++i) {
        seed = seed * 1103515245U + 12345U;
        // Takes bits 16 to 23, because the low bits of such a generator repeat after short
        // periods.
        garbage += static_cast<char>(seed >> 16);
    }
    std::vector<std::string> with_garbage = rows;
    // Goes in after the first hundred rows. joined() puts a CRLF behind it, so the next good row
    // starts on its own line.
    with_garbage.insert(with_garbage.begin() + 100, garbage);
    const LogReading after_garbage = read_log_text(joined(std::string(SESSION_CSV_HEADER), with_garbage, "\r\n"));
    EXPECT_EQ(after_garbage.sessions.size(), 200U) << "every row before and after the garbage";
    // Only a lower bound, because the garbage holds line ends of its own and may count as many
    // rows.
    EXPECT_GE(after_garbage.malformed_rows, 1) << "the garbage is counted, not hidden";
}

TEST(LogReader, ARowWithTheClockMovedBackIsRead)
{
    const LocalTime start = local_days{year{2026} / 12 / 1} + hours{9};
    // As earlier versions wrote it: the clock's difference, below 0.
    std::string row = format_session_row("orvanta_61_word_completion", "stopped", start, start - minutes{50}, "ko",
                                         {{"correct_actions", 4}, {"wrong_actions", 2}});
    // Relies on format_session_row writing 0 for an end before the start, and puts back the raw
    // difference of 50 minutes, -3000 seconds. If the text were not found, replace() would throw
    // and fail the test instead of passing on an unchanged row.
    row.replace(row.find(",0,ko,"), 6, ",-3000,ko,");
    const LogReading reading = read_log_text(std::string(SESSION_CSV_HEADER) + "\r\n" + row + "\r\n");
    ASSERT_EQ(reading.sessions.size(), 1U);
    EXPECT_EQ(reading.malformed_rows, 0);
    EXPECT_EQ(reading.sessions[0].duration_seconds, 0) << "it counts no time, and is not lost";
    EXPECT_EQ(reading.sessions[0].correct, 4);
}
