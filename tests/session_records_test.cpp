#include "log/session_records.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono;

namespace {

const std::string HEADER = "game,status,started_at,ended_at,duration_seconds,language,levels_cleared,"
                           "correct_actions,wrong_actions,hints_used,restarts,score\r\n";

std::string row(const char* status, const char* start, const char* end, int seconds, int levels, int correct, int wrong)
{
    return std::string("orvanta_61_word_completion,") + status + "," + start + "," + end + "," +
           std::to_string(seconds) + ",ko," + std::to_string(levels) + "," + std::to_string(correct) + "," +
           std::to_string(wrong) + ",0,0," + std::to_string(correct) + "\r\n";
}

LocalSeconds at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return local_days{year{y} / mo / d} + hours{h} + minutes{mi} + seconds{s};
}

} // namespace

TEST(Csv, QuotedFieldsLineEndsAndTheLastLine)
{
    const auto records = parse_csv("a,\"b,c\",\"say \"\"hi\"\"\"\r\nx,\"two\nlines\",\nlast,line");
    ASSERT_EQ(records.size(), 3U);
    EXPECT_EQ(records[0], (std::vector<std::string>{"a", "b,c", "say \"hi\""}));
    EXPECT_EQ(records[1], (std::vector<std::string>{"x", "two\nlines", ""}));
    EXPECT_EQ(records[2], (std::vector<std::string>{"last", "line"}));
    EXPECT_TRUE(parse_csv("").empty());
}

TEST(Csv, LocalTimes)
{
    LocalSeconds time{};
    EXPECT_TRUE(parse_local_time("2026-02-28T23:59:59", time));
    EXPECT_EQ(time, at(2026, 2, 28, 23, 59, 59));
    for (const char* bad : {"2026-02-29T10:00:00", "2026-13-01T10:00:00", "2026-01-01T24:00:00", "2026-01-01 10:00:00",
                            "2026-01-01T10:00", "2026-01-01T10:00:00Z", "+026-01-01T10:00:00", ""}) {
        EXPECT_FALSE(parse_local_time(bad, time)) << bad;
    }
}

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
    for (const auto& c : cases) {
        const LogReading reading = read_log_text(c.text);
        EXPECT_EQ(reading.sessions.size(), c.sessions) << c.name;
        EXPECT_EQ(reading.malformed_rows, c.malformed) << c.name;
    }

    const LogReading other = read_log_text(cases[8].text);
    ASSERT_EQ(other.sessions.size(), 1U);
    const SessionRecord& s = other.sessions[0];
    EXPECT_EQ(s.status, "stopped");
    EXPECT_EQ(s.started_at, at(2026, 12, 3, 8));
    EXPECT_EQ(s.duration_seconds, 150) << "without its column the duration is the time between start and end";
    EXPECT_EQ(s.correct, 5);
    EXPECT_EQ(s.wrong, 1);
    EXPECT_EQ(s.levels_cleared, 1);
}

TEST(LogReader, BothFilesMergedByStartTimeAndNeverWritten)
{
    const fs::path dir = fs::temp_directory_path() / ("jogakmal_records_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string main_text = std::string(HEADER) +
                                  row("stopped", "2026-12-01T10:00:00", "2026-12-01T10:01:00", 60, 0, 1, 0) +
                                  row("stopped", "2026-12-03T10:00:00", "2026-12-03T10:01:00", 60, 0, 3, 0);
    const std::string fallback_text =
        HEADER + row("completed", "2026-12-02T10:00:00", "2026-12-02T10:30:00", 1800, 20, 2, 0);
    std::ofstream(dir / "main.csv", std::ios::binary) << main_text;
    std::ofstream(dir / "fallback.csv", std::ios::binary) << fallback_text;
    const auto before = fs::last_write_time(dir / "main.csv");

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
    EXPECT_EQ(fs::last_write_time(dir / "main.csv"), before);
    fs::remove_all(dir);
}

TEST(RecordsSummary, FiguresOfAFewWeeks)
{
    LogReading reading;
    const auto add = [&](const char* status, LocalSeconds start, long long seconds, long long levels, long long correct,
                         long long wrong) {
        reading.sessions.push_back(
            {status, start, start + std::chrono::seconds{seconds}, seconds, levels, correct, wrong});
    };
    // 2026-12-15 is a Tuesday: its week began on Monday the 14th.
    add("completed", at(2026, 10, 1, 9), 3600, 20, 110, 10); // long before the eight weeks
    add("stopped", at(2026, 10, 26, 9), 600, 2, 10, 2);      // Monday of the first of the eight weeks
    add("stopped", at(2026, 12, 13, 23, 59), 90, 0, 0, 0);   // Sunday: the week before, no answers
    add("completed", at(2026, 12, 14, 0, 0), 1530, 20, 90, 30);
    add("stopped", at(2026, 12, 15, 8), 29, 1, 5, 1);
    const RecordsSummary summary = summarize_records(reading, at(2026, 12, 15, 12), 3);

    EXPECT_EQ(summary.sessions, 5);
    EXPECT_EQ(summary.completed_games, 2);
    EXPECT_EQ(summary.highest_level, 20);
    ASSERT_EQ(summary.recent.size(), 3U);
    EXPECT_EQ(summary.recent[0].started_at, at(2026, 12, 15, 8)) << "newest first";
    ASSERT_EQ(summary.accuracy.size(), 4U) << "a session without answers has no accuracy";
    EXPECT_EQ(summary.accuracy[0].percent, 92); // 110 of 120
    EXPECT_EQ(summary.accuracy[1].percent, 83); // 10 of 12
    EXPECT_EQ(summary.accuracy[2].percent, 75);
    EXPECT_EQ(summary.accuracy[3].percent, 83); // 5 of 6
    EXPECT_EQ(summary.weeks[0].monday, local_days{year{2026} / 10 / 26});
    EXPECT_EQ(summary.weeks[7].monday, local_days{year{2026} / 12 / 14});
    EXPECT_EQ(summary.weeks[0].minutes, 10);
    EXPECT_EQ(summary.weeks[6].minutes, 2);  // 90 s rounds to 2 minutes
    EXPECT_EQ(summary.weeks[7].minutes, 26); // 1530 + 29 s
    for (int i = 1; i < 6; ++i) {
        EXPECT_EQ(summary.weeks[static_cast<std::size_t>(i)].minutes, 0) << i;
    }
}

TEST(RecordsSummary, OnlyTheLastThirtySessionsWithAnswersAreCharted)
{
    LogReading reading;
    for (int i = 0; i < 40; ++i) {
        reading.sessions.push_back({"stopped", at(2026, 11, 1) + hours{i}, at(2026, 11, 1) + hours{i}, 60, 0, i, 0});
    }
    const RecordsSummary summary = summarize_records(reading, at(2026, 12, 15));
    ASSERT_EQ(summary.accuracy.size(), ACCURACY_SESSIONS);
    EXPECT_EQ(summary.accuracy.front().started_at, at(2026, 11, 1) + hours{10});
    EXPECT_EQ(summary.recent.size(), 10U);
    EXPECT_EQ(summarize_records(LogReading{}, at(2026, 12, 15)).sessions, 0);
}
