#include "log/session_records.hpp"
#include "log/shared_session_logger.hpp"
#include "platform/session_logs.hpp"
#include "platform/system_log_storage.hpp"
#include "screens/platform_utils.hpp"
#include "tests/test_env.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <future>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace fs = std::filesystem;
using namespace std::chrono;

namespace {

const std::string HEADER = "game,status,started_at,ended_at,duration_seconds,language,levels_cleared,"
                           "correct_actions,wrong_actions,hints_used,restarts,score\r\n";

LocalTime at(int y, unsigned mo, unsigned d, int h, int mi, int s, int micro = 0)
{
    return local_days(year{y} / mo / d) + hours(h) + minutes(mi) + seconds(s) + microseconds(micro);
}

std::string read_all(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_all(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// A scratch directory and a wall clock the test sets by hand.
class SessionLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = fs::temp_directory_path() / ("jogakmal-log-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }

    SessionLogger logger_in(const fs::path& dir, std::optional<fs::path> fallback = std::nullopt)
    {
        FallbackDir fallback_dir;
        if (fallback) {
            fallback_dir = [fallback] { return fallback; };
        }
        return SessionLogger(
            "orvanta_61_word_completion", dir, system_log_storage(), [this] { return now; }, fallback_dir);
    }

    fs::path csv(const fs::path& dir) const { return dir / "orvanta_61_word_completion_sessions.csv"; }

    // The log in `dir` holds `earlier` and may grow by only a few bytes, as on a
    // full disk: a row cut short is cut off again, and with somewhere else to go
    // the row is kept whole there.
    void expect_no_half_row(const fs::path& dir, const std::string& earlier)
    {
        SessionLogger logger = logger_in(dir);
        logger.start();
        logger.finish("stopped");
        EXPECT_EQ(read_all(csv(dir)), earlier) << "the partial row must be cut off again";

        const fs::path user_dir = root / "user";
        SessionLogger with_fallback = logger_in(dir, user_dir);
        with_fallback.start();
        with_fallback.finish("completed");
        EXPECT_EQ(read_all(csv(dir)), earlier);
        EXPECT_EQ(read_all(csv(user_dir)), HEADER + "orvanta_61_word_completion,completed,2025-03-14T09:05:02,"
                                                    "2025-03-14T09:05:02,0,ko,0,0,0,0,0,0\r\n");
    }

    fs::path root;
    LocalTime now = at(2025, 3, 14, 9, 5, 2);
};

TEST_F(SessionLog, FirstSessionWritesHeaderAndRowByteForByte)
{
    const fs::path dir = root / "session_logs";
    SessionLogger logger = logger_in(dir);
    logger.start("ko");
    EXPECT_TRUE(fs::is_directory(dir)) << "the directory is made when the session starts";
    EXPECT_FALSE(fs::exists(csv(dir)));
    for (int i = 0; i < 120; ++i) {
        logger.increment(i < 101 ? "correct_actions" : "wrong_actions");
    }
    logger.set_metric("score", 101);
    now = at(2025, 3, 14, 9, 31, 47);
    logger.finish("completed");

    EXPECT_EQ(read_all(csv(dir)), HEADER + "orvanta_61_word_completion,completed,2025-03-14T09:05:02,"
                                           "2025-03-14T09:31:47,1605,ko,0,101,19,0,0,101\r\n");
    EXPECT_FALSE(logger.is_active());
}

TEST_F(SessionLog, RowStartsOnItsOwnLineWhateverTheFileEndsWith)
{
    const std::string row =
        "orvanta_61_word_completion,stopped,2025-03-14T09:05:02,2025-03-14T09:05:02,0,ko,0,0,0,0,0,0\r\n";
    const std::string earlier =
        "orvanta_61_word_completion,stopped,2025-03-13T09:00:00,2025-03-13T09:00:01,1,ko,0,0,0,0,0,0";
    struct Case {
        const char* what;
        std::string before;
        std::string after;
    };
    const std::vector<Case> cases{
        {"a file left empty by a crash takes the header first", "", HEADER + row},
        {"a whole file", HEADER + earlier + "\r\n", HEADER + earlier + "\r\n" + row},
        {"an editor's LF ending", HEADER + earlier + "\n", HEADER + earlier + "\n" + row},
        {"a last line left open", HEADER + earlier, HEADER + earlier + "\r\n" + row},
        {"only a header, left open", HEADER.substr(0, HEADER.size() - 2), HEADER + row},
        // A power cut after the file grew but before its bytes reached the disk.
        {"a row's place left as NUL bytes", HEADER + earlier + "\r\n" + std::string(90, '\0'),
         HEADER + earlier + "\r\n" + std::string(90, '\0') + "\r\n" + row},
    };
    for (const Case& c : cases) {
        const fs::path dir = root / "logs";
        fs::remove_all(dir);
        fs::create_directories(dir);
        write_all(csv(dir), c.before);
        SessionLogger logger = logger_in(dir);
        logger.start();
        logger.finish("stopped");
        EXPECT_EQ(read_all(csv(dir)), c.after) << c.what;
        // Every row is read whatever came before it; what is not a row is counted, not hidden.
        const LogReading reading = read_log_text(read_all(csv(dir)));
        EXPECT_EQ(reading.sessions.size(), c.before.find(earlier) == std::string::npos ? 1U : 2U) << c.what;
    }
}

TEST_F(SessionLog, GamesFinishingAtOnceTakeTurnsAtTheFile)
{
    // Two games append to a new log at the same moment: the second must see the
    // first one's header, not write one of its own.
    const fs::path file = root / "shared.csv";
    const auto header_if_new = [](const AppendTarget& target) {
        return (target.empty ? std::string("header\r\n") : std::string()) + "row\r\n";
    };
    std::promise<void> first_inside;
    std::promise<void> release_first;
    std::thread first([&] {
        append_whole_or_nothing(file, [&](const AppendTarget& target) {
            first_inside.set_value();
            release_first.get_future().wait();
            return header_if_new(target);
        });
    });
    first_inside.get_future().wait();
    auto second = std::async(std::launch::async, [&] { return append_whole_or_nothing(file, header_if_new); });
    // While the first holds the file, the second must wait for it.
    EXPECT_EQ(second.wait_for(milliseconds(300)), std::future_status::timeout);
    release_first.set_value();
    first.join();
    EXPECT_TRUE(second.get());
    EXPECT_EQ(read_all(file), "header\r\nrow\r\nrow\r\n");
}

TEST_F(SessionLog, NonRegularFileInPlaceOfTheLogSendsTheRowOnWithoutBlocking)
{
    const fs::path dir = root / "logs";
    const fs::path user = root / "user";
    fs::create_directories(dir);
#ifdef _WIN32
    GTEST_SKIP() << "not run under Wine: Windows has no FIFOs (a directory in the log's place is "
                    "LogFileThatIsADirectoryLosesNoRow)";
#else
    ASSERT_EQ(mkfifo(csv(dir).c_str(), 0644), 0);
#endif
    SessionLogger logger = logger_in(dir, user);
    logger.start();
    logger.finish("stopped"); // opening a FIFO for writing would block here for good
    EXPECT_TRUE(fs::is_fifo(csv(dir)));
    EXPECT_EQ(read_all(csv(user)),
              HEADER +
                  "orvanta_61_word_completion,stopped,2025-03-14T09:05:02,2025-03-14T09:05:02,0,ko,0,0,0,0,0,0\r\n");
}

TEST_F(SessionLog, FinishWritesOnlyForAnOpenSession)
{
    const fs::path dir = root / "logs";
    SessionLogger logger = logger_in(dir);
    logger.finish("stopped");
    EXPECT_FALSE(fs::exists(csv(dir))) << "no session, no file";

    logger.increment("correct_actions");
    logger.set_metric("score", 5);
    logger.set_metadata("language", "en");
    logger.start();
    logger.increment("correct_actions", 2);
    logger.set_metric("score", 2);
    logger.finish("stopped");
    logger.finish("stopped");
    logger.increment("correct_actions");
    logger.set_metric("wrong_actions", 7);
    logger.set_metadata("language", "en");
    logger.finish("completed");

    EXPECT_EQ(read_all(csv(dir)), HEADER + "orvanta_61_word_completion,stopped,2025-03-14T09:05:02,"
                                           "2025-03-14T09:05:02,0,ko,0,2,0,0,0,2\r\n");
    // What was counted while no session was open shows nowhere, not even in the row it would make.
    EXPECT_EQ(logger.session_row("stopped", now),
              "orvanta_61_word_completion,stopped,2025-03-14T09:05:02,2025-03-14T09:05:02,0,ko,0,0,0,0,0,0");
}

TEST_F(SessionLog, DurationIsTruncatedTowardsZero)
{
    const struct {
        LocalTime start;
        LocalTime end;
        const char* stamps_and_duration;
    } cases[] = {
        {at(2025, 1, 1, 10, 0, 0), at(2025, 1, 1, 10, 0, 59, 900000), "2025-01-01T10:00:00,2025-01-01T10:00:59,59"},
        {at(2025, 1, 1, 10, 0, 0, 900000), at(2025, 1, 1, 10, 0, 2, 100000),
         "2025-01-01T10:00:00,2025-01-01T10:00:02,1"},
        {at(2025, 1, 1, 10, 0, 0), at(2025, 1, 1, 10, 0, 0, 999999), "2025-01-01T10:00:00,2025-01-01T10:00:00,0"},
        // A clock put back between the two: no time, never a negative one.
        {at(2025, 1, 1, 10, 0, 2), at(2025, 1, 1, 10, 0, 0, 500000), "2025-01-01T10:00:02,2025-01-01T10:00:00,0"},
        {at(2024, 12, 31, 23, 59, 59), at(2025, 1, 1, 0, 0, 1), "2024-12-31T23:59:59,2025-01-01T00:00:01,2"},
    };
    for (const auto& c : cases) {
        SessionLogger logger = logger_in(root / "logs");
        now = c.start;
        logger.start();
        EXPECT_EQ(logger.session_row("stopped", c.end),
                  std::string("orvanta_61_word_completion,stopped,") + c.stamps_and_duration + ",ko,0,0,0,0,0,0");
    }
}

TEST_F(SessionLog, TheDurationIsTheTimeTheSessionTookWhenTheClockIsPutBack)
{
    SessionLogger logger = logger_in(root / "logs");
    auto steady = std::chrono::steady_clock::time_point(std::chrono::hours(5));
    logger.use_elapsed_clock([&steady] { return steady; });
    now = at(2026, 10, 25, 2, 59, 0);
    logger.start();
    // An hour put back (summer time ends, or a carer sets the clock) while 7 s go by.
    now = at(2026, 10, 25, 1, 59, 7);
    steady += std::chrono::seconds(7);
    logger.finish("stopped");
    const std::string log = read_whole_file(root / "logs" / "orvanta_61_word_completion_sessions.csv");
    EXPECT_NE(log.find(",2026-10-25T02:59:00,2026-10-25T01:59:07,7,ko,"), std::string::npos) << log;
}

TEST(CsvField, QuotesOnlyWhatNeedsIt)
{
    const std::pair<const char*, const char*> cases[] = {
        {"plain", "plain"},
        {"조각말", "조각말"},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"cr\r", "\"cr\r\""},
    };
    for (const auto& [text, field] : cases) {
        EXPECT_EQ(csv_field(text), field);
    }
}

TEST_F(SessionLog, UnwritableLogDirectorySendsTheRowToTheUserDirectory)
{
    // A plain file where the log directory's parent should be: nothing can be made
    // below it, even by root (which ignores permission bits).
    write_all(root / "program", "not a directory");
    const fs::path user_dir = root / "user" / "session_logs";
    SessionLogger logger = logger_in(root / "program" / "session_logs", user_dir);
    logger.start();
    logger.increment("correct_actions");
    logger.finish("stopped");
    EXPECT_EQ(read_all(csv(user_dir)), HEADER + "orvanta_61_word_completion,stopped,2025-03-14T09:05:02,"
                                                "2025-03-14T09:05:02,0,ko,0,1,0,0,0,0\r\n");
}

TEST_F(SessionLog, LogFileThatIsADirectoryLosesNoRow)
{
    const fs::path dir = root / "logs";
    fs::create_directories(csv(dir));
    const fs::path user_dir = root / "user";
    SessionLogger with_fallback = logger_in(dir, user_dir);
    with_fallback.start();
    with_fallback.finish("stopped");
    EXPECT_TRUE(fs::is_directory(csv(dir)));
    EXPECT_EQ(read_all(csv(user_dir)).substr(0, HEADER.size()), HEADER);

    SessionLogger without = logger_in(dir);
    without.start();
    without.finish("stopped"); // nowhere to write: the game just goes on
    EXPECT_FALSE(without.is_active());
}

#ifndef _WIN32
// Lowers the file-size limit (the soft one: a lowered hard limit could not be
// raised again) and puts the limit and SIGXFSZ back as they were.
class FileSizeLimit {
public:
    FileSizeLimit()
    {
        getrlimit(RLIMIT_FSIZE, &saved);
        previous_handler = std::signal(SIGXFSZ, SIG_IGN);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous_handler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    [[nodiscard]] bool set(rlim_t bytes) const
    {
        const rlimit lowered{bytes, saved.rlim_max};
        return setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }

private:
    rlimit saved{};
    void (*previous_handler)(int) = SIG_DFL;
};

TEST_F(SessionLog, FullDiskLeavesNoHalfRow)
{
    const FileSizeLimit limit;
    const fs::path dir = root / "logs";
    fs::create_directories(dir);
    const std::string earlier = HEADER + std::string(1000, 'x') + "\r\n";
    write_all(csv(dir), earlier);

    // The file may grow by only a few bytes: the row is cut short, as on a full disk.
    ASSERT_TRUE(limit.set(earlier.size() + 40));

    expect_no_half_row(dir, earlier);

    // A new file that cannot take even its header is removed, so a later
    // session still starts the file with its header.
    ASSERT_TRUE(limit.set(10));
    SessionLogger fresh = logger_in(root / "fresh");
    fresh.start();
    fresh.finish("stopped");
    EXPECT_FALSE(fs::exists(csv(root / "fresh")));
}

// Whether some process waits for a lock on the file with this inode number
// (the kernel lists waiters in /proc/locks with "->").
bool someone_waits_for_lock_on(ino_t inode)
{
    std::ifstream locks("/proc/locks");
    std::string field = std::to_string(inode);
    field.insert(field.begin(), ':');
    field.push_back(' ');
    for (std::string line; std::getline(locks, line);) {
        if (line.find("->") != std::string::npos && line.find(field) != std::string::npos) {
            return true;
        }
    }
    return false;
}

TEST_F(SessionLog, RowWaitingForALogThatIsRemovedGoesIntoANewOne)
{
    if (!fs::exists("/proc/locks")) {
        GTEST_SKIP() << "no /proc/locks to see the second game wait";
    }
    // The first game makes the log but cannot fill it (its row is too long for
    // the disk), so it removes it again, while the second waits for its turn.
    const FileSizeLimit limit;
    ASSERT_TRUE(limit.set(1000));
    const fs::path file = root / "shared.csv";
    std::promise<void> first_inside;
    std::promise<void> release_first;
    std::thread first([&] {
        append_whole_or_nothing(file, [&](const AppendTarget&) {
            first_inside.set_value();
            release_first.get_future().wait();
            return std::string(5000, 'x');
        });
    });
    first_inside.get_future().wait();
    struct stat made {};
    ASSERT_EQ(::stat(file.c_str(), &made), 0);
    auto second = std::async(std::launch::async, [&] {
        return append_whole_or_nothing(file, [](const AppendTarget& target) {
            return std::string(target.empty ? "header\r\nrow\r\n" : "row\r\n");
        });
    });
    const auto deadline = steady_clock::now() + 60s;
    while (!someone_waits_for_lock_on(made.st_ino) && steady_clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
    }
    release_first.set_value();
    first.join();
    EXPECT_TRUE(second.get());
    EXPECT_EQ(read_all(file), "header\r\nrow\r\n") << "the second row went into the removed file";
}

TEST_F(SessionLog, FileSizeLimitIsPutBack)
{
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    {
        const FileSizeLimit limit;
        ASSERT_TRUE(limit.set(10));
    }
    rlimit after{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &after), 0);
    EXPECT_EQ(after.rlim_cur, before.rlim_cur);
    EXPECT_EQ(after.rlim_max, before.rlim_max);
    // A row of normal size goes in again.
    SessionLogger logger = logger_in(root / "logs");
    logger.start();
    logger.finish("stopped");
    EXPECT_EQ(read_all(csv(root / "logs")),
              HEADER +
                  "orvanta_61_word_completion,stopped,2025-03-14T09:05:02,2025-03-14T09:05:02,0,ko,0,0,0,0,0,0\r\n");
}

#else
// A Windows program cannot lower its own file-size limit: the ctest entry
// FullDiskUnderWine runs this test with the limit set from outside Wine, and
// the size in JOGAKMAL_FILE_SIZE_LIMIT.
TEST_F(SessionLog, FullDiskLeavesNoHalfRow)
{
    const char* limit_text = std::getenv("JOGAKMAL_FILE_SIZE_LIMIT");
    if (limit_text == nullptr) {
        GTEST_SKIP() << "not run under Wine: needs a file-size limit from outside; its ctest entry FullDiskUnderWine "
                        "sets one";
    }
    const std::size_t limit = std::stoul(limit_text);
    const fs::path dir = root / "logs";
    fs::create_directories(dir);
    const std::string earlier = HEADER + std::string(limit - 40 - HEADER.size() - 2, 'x') + "\r\n";
    write_all(csv(dir), earlier);
    ASSERT_EQ(fs::file_size(csv(dir)), earlier.size());

    expect_no_half_row(dir, earlier);
}
#endif

TEST(SessionLogDefaults, LivesInTheProgramsDirectory)
{
    const SessionLogger logger = make_session_logger("orvanta_61_word_completion");
    EXPECT_EQ(logger.get_game_key(), "orvanta_61_word_completion");
    EXPECT_EQ(logger.log_file().filename(), "orvanta_61_word_completion_sessions.csv");
    EXPECT_EQ(logger.log_file().parent_path().filename(), "session_logs");
}

TEST(LocalClock, ReadsTheWallClockToTheSecond)
{
    // Korean time, nine hours from UTC (a POSIX zone that needs no tzdata), so
    // a stamp in UTC or with a wrong field cannot pass.
    set_test_env("TZ", "KST-9");
#ifdef _WIN32
    _tzset();
#else
    tzset();
#endif
    const auto stamp_now = [] {
        const std::time_t t = std::time(nullptr);
        std::tm local{};
#ifdef _WIN32
        localtime_s(&local, &t);
#else
        localtime_r(&t, &local);
#endif
        char text[32];
        std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
        return std::string(text);
    };
    const std::string before = stamp_now();
    const std::string stamp = format_local_time(local_clock_now());
    const std::string after = stamp_now();
    EXPECT_TRUE(stamp == before || stamp == after) << stamp << " read between " << before << " and " << after;
}

} // namespace

namespace {

std::vector<fs::path> journals_in(const fs::path& dir)
{
    std::vector<fs::path> found;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(dir, error)) {
        if (entry.path().extension() == ".journal") {
            found.push_back(entry.path());
        }
    }
    return found;
}

} // namespace

TEST(SessionJournal, ReadsBackWhatItWroteAndNothingBroken)
{
    const JournalRecord record{"orvanta_61_word_completion",
                               at(2025, 3, 14, 9, 5, 2, 250),
                               at(2025, 3, 14, 9, 7, 40),
                               "ko",
                               {{"correct_actions", 4}, {"wrong_actions", 1}, {"score", 4}}};
    const std::string text = encode_journal(record);
    EXPECT_EQ(decode_journal(text), record);
    for (const std::string& broken : {text.substr(0, text.size() - 4), text.substr(0, text.size() - 1), std::string(),
                                      text + "more\n", std::string("game=x\nend\n")}) {
        EXPECT_FALSE(decode_journal(broken).has_value()) << broken;
    }
    std::string bad_number = text;
    bad_number.replace(bad_number.find("score=4"), 7, "score=4x");
    EXPECT_FALSE(decode_journal(bad_number).has_value());
}

TEST_F(SessionLog, SessionCutOffByACrashBecomesAStoppedRowAtItsLastAnswer)
{
    const fs::path dir = root / "logs";
    {
        SessionLogger crashed = logger_in(dir);
        crashed.start();
        now = at(2025, 3, 14, 9, 6, 0);
        crashed.increment("correct_actions");
        crashed.set_metric("score", 1);
        crashed.note_answer();
        now = at(2025, 3, 14, 9, 7, 30);
        crashed.increment("wrong_actions");
        crashed.set_metric("score", 1);
        crashed.note_answer();
        now = at(2025, 3, 14, 9, 9, 0);
        crashed.increment("correct_actions"); // counted, but the game died before the journal took it
        ASSERT_EQ(journals_in(dir).size(), 1U);
        // The game dies here: no finish().
    }
    now = at(2025, 3, 15, 10, 0, 0);
    SessionLogger next = logger_in(dir);
    EXPECT_EQ(next.recover_unfinished_sessions(), 1);
    const std::string recovered =
        HEADER + "orvanta_61_word_completion,stopped,2025-03-14T09:05:02,2025-03-14T09:07:30,148,ko,0,1,1,0,0,1\r\n";
    EXPECT_EQ(read_all(csv(dir)), recovered);
    EXPECT_TRUE(journals_in(dir).empty());
    EXPECT_EQ(next.recover_unfinished_sessions(), 0) << "a session is recovered once";
    EXPECT_EQ(read_all(csv(dir)), recovered);
}

TEST_F(SessionLog, JournalWhoseRowWasWrittenIsOnlyRemoved)
{
    const fs::path dir = root / "logs";
    SessionLogger logger = logger_in(dir);
    logger.start();
    logger.increment("correct_actions");
    logger.note_answer();
    const std::vector<fs::path> journals = journals_in(dir);
    ASSERT_EQ(journals.size(), 1U);
    const std::string journal = read_all(journals[0]);
    now = at(2025, 3, 14, 9, 10, 0);
    logger.finish("stopped");
    EXPECT_TRUE(journals_in(dir).empty()) << "a finished session leaves no journal";
    // A crash between the row and the journal's removal leaves both behind:
    // the journal as finish() left it just before the row, with the row's end.
    auto at_finish = decode_journal(journal);
    ASSERT_TRUE(at_finish);
    at_finish->last_answer_at = now;
    write_all(journals[0], encode_journal(*at_finish));
    const std::string log = read_all(csv(dir));

    SessionLogger next = logger_in(dir);
    EXPECT_EQ(next.recover_unfinished_sessions(), 0);
    EXPECT_EQ(read_all(csv(dir)), log) << "no row twice";
    EXPECT_TRUE(journals_in(dir).empty());

    // Another session that started in the same second is not taken for it.
    auto other = *at_finish;
    other.metrics["wrong_actions"] = 1;
    other.last_answer_at = at(2025, 3, 14, 9, 5, 40);
    write_all(journals[0], encode_journal(other));
    EXPECT_EQ(next.recover_unfinished_sessions(), 1);
    EXPECT_EQ(read_all(csv(dir)),
              log + "orvanta_61_word_completion,stopped,2025-03-14T09:05:02,2025-03-14T09:05:40,38,ko,0,"
                    "1,1,0,0,0\r\n");
}

TEST_F(SessionLog, JournalsAreSettledOneAStepWhileTheGamePlaysOn)
{
    const fs::path dir = root / "logs";
    fs::create_directories(dir);
    const auto journal = [](int minute, int correct) {
        return encode_journal({"orvanta_61_word_completion",
                               at(2025, 3, 1, 9, minute, 0),
                               at(2025, 3, 1, 9, minute + 2, 0),
                               "ko",
                               {{"correct_actions", correct}}});
    };
    // The same session twice (a copied folder) and another.
    write_all(dir / "orvanta_61_word_completion_open_session.1.1.journal", journal(0, 3));
    write_all(dir / "orvanta_61_word_completion_open_session.1.2.journal", journal(0, 3));
    write_all(dir / "orvanta_61_word_completion_open_session.1.3.journal", journal(10, 5));

    SessionLogger game = logger_in(dir);
    game.begin_recovering_unfinished_sessions();
    const auto past = std::chrono::steady_clock::time_point{};
    ASSERT_TRUE(game.recover_unfinished_sessions_until(past));
    EXPECT_EQ(journals_in(dir).size(), 2U) << "a step past its time settles one journal";
    // The player plays a session between two steps.
    game.start();
    game.increment("correct_actions");
    game.note_answer();
    game.finish("stopped");
    while (game.recover_unfinished_sessions_until(past)) {
    }
    EXPECT_TRUE(journals_in(dir).empty());
    // The journals come in no set order; each session has its row once.
    std::vector<std::string> rows;
    std::istringstream log(read_all(csv(dir)));
    for (std::string line; std::getline(log, line);) {
        rows.push_back(line + "\n");
    }
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), HEADER);
    std::sort(rows.begin() + 1, rows.end());
    EXPECT_EQ(std::vector<std::string>(rows.begin() + 1, rows.end()),
              (std::vector<std::string>{
                  "orvanta_61_word_completion,stopped,2025-03-01T09:00:00,2025-03-01T09:02:00,120,ko,0,3,0,0,0,0\r\n",
                  "orvanta_61_word_completion,stopped,2025-03-01T09:10:00,2025-03-01T09:12:00,120,ko,0,5,0,0,0,0\r\n",
                  "orvanta_61_word_completion,stopped,2025-03-14T09:05:02,2025-03-14T09:05:02,0,ko,0,1,0,0,0,0\r\n",
              }));
}

TEST_F(SessionLog, RunningGamesJournalIsLeftAlone)
{
    const fs::path dir = root / "logs";
    SessionLogger playing = logger_in(dir);
    playing.start();
    playing.note_answer();
    SessionLogger second_copy = logger_in(dir);
    EXPECT_EQ(second_copy.recover_unfinished_sessions(), 0);
    EXPECT_EQ(journals_in(dir).size(), 1U);
    playing.finish("stopped");
    EXPECT_EQ(read_all(csv(dir)),
              HEADER +
                  "orvanta_61_word_completion,stopped,2025-03-14T09:05:02,2025-03-14T09:05:02,0,ko,0,0,0,0,0,0\r\n");
}

TEST_F(SessionLog, JournalFollowsTheRowToTheUserDirectory)
{
    const fs::path dir = root / "not-a-dir";
    const fs::path user = root / "user";
    write_all(dir, "a file where the log directory should be");
    {
        SessionLogger crashed = logger_in(dir, user);
        crashed.start();
        crashed.note_answer();
        EXPECT_EQ(journals_in(user).size(), 1U);
    }
    SessionLogger next = logger_in(dir, user);
    EXPECT_EQ(next.recover_unfinished_sessions(), 1);
    EXPECT_EQ(read_all(csv(user)),
              HEADER +
                  "orvanta_61_word_completion,stopped,2025-03-14T09:05:02,2025-03-14T09:05:02,0,ko,0,0,0,0,0,0\r\n");
}

TEST_F(SessionLog, RowsFinishedBeforeTheLogLoadsWaitForIt)
{
    // The browser starts the game before its stored log has loaded: a row
    // finished meanwhile must neither be lost nor be written twice.
    const fs::path dir = root / "logs";
    now = at(2025, 3, 13, 18, 0, 0);
    {
        SessionLogger crashed = logger_in(dir);
        crashed.start();
        crashed.note_answer();
    }
    now = at(2025, 3, 14, 9, 5, 2);
    SessionLogger logger = logger_in(dir);
    logger.hold_rows();
    logger.start();
    logger.increment("wrong_actions");
    now = at(2025, 3, 14, 9, 6, 0);
    logger.note_answer();
    logger.finish("stopped");
    EXPECT_FALSE(fs::exists(csv(dir))) << "nothing is written while the log loads";
    EXPECT_EQ(journals_in(dir).size(), 2U) << "the held row keeps its journal";

    EXPECT_EQ(logger.release_held_rows(), 1) << "the crashed session is recovered too";
    const std::string text = read_all(csv(dir));
    EXPECT_TRUE(text.starts_with(HEADER));
    EXPECT_NE(
        text.find("orvanta_61_word_completion,stopped,2025-03-14T09:05:02,2025-03-14T09:06:00,58,ko,0,0,1,0,0,0\r\n"),
        std::string::npos)
        << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3) << text;
    EXPECT_TRUE(journals_in(dir).empty());
    EXPECT_EQ(logger.release_held_rows(), 0);
    EXPECT_EQ(read_all(csv(dir)), text);
}

namespace {

// `text` with every `from` replaced by `to`.
std::string replaced(std::string text, std::string_view from, std::string_view to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// The game's CR LF lines of comma-separated fields, one vector of fields each.
std::vector<std::vector<std::string>> lines_of(const std::string& text)
{
    std::vector<std::vector<std::string>> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start)) {
        lines.emplace_back(1);
        for (const char c : text.substr(start, end - start)) {
            c == ',' ? lines.back().emplace_back() : lines.back().back() += c;
        }
        start = end + 2;
    }
    return lines;
}

// The log as a spreadsheet saves it back: every field quoted, its own separator and line end.
std::string saved_quoted(const std::string& text, std::string_view separator, std::string_view line_end)
{
    std::string out;
    for (const auto& fields : lines_of(text)) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            out += (i ? std::string(separator) : std::string()) + "\"" + fields[i] + "\"";
        }
        out += line_end;
    }
    return out;
}

// A carer's rearranged sheet: a first column added, the first two swapped, LF line ends.
std::string rearranged(const std::string& text)
{
    std::string out;
    bool header = true;
    for (const auto& fields : lines_of(text)) {
        out += (header ? "메모" : "") + std::string(",") + fields[1] + "," + fields[0];
        for (std::size_t i = 2; i < fields.size(); ++i) {
            out += "," + fields[i];
        }
        out += "\n";
        header = false;
    }
    return out;
}

} // namespace

TEST_F(SessionLog, RowFitsTheLogASpreadsheetSavedBack)
{
    const fs::path dir = root / "logs";
    {
        SessionLogger logger = logger_in(dir);
        logger.start();
        logger.increment("correct_actions", 5);
        logger.set_metric("score", 5);
        now += 10min;
        logger.finish("stopped");
    }
    const std::string written = read_all(csv(dir));
    ASSERT_EQ(written.substr(0, HEADER.size()), HEADER);

    struct Resaved {
        const char* name;
        std::string text;
        char separator;
        std::string line_end;
    };
    const Resaved cases[] = {
        {"semicolons", replaced(written, ",", ";"), ';', "\r\n"},
        {"German locale: semicolons, quotes, day-first times",
         replaced(saved_quoted(written, ";", "\n"), "2025-03-14T", "14.03.2025 "), ';', "\n"},
        {"tabs, LF", replaced(replaced(written, ",", "\t"), "\r\n", "\n"), '\t', "\n"},
        {"byte-order mark, CR only", "\xEF\xBB\xBF" + replaced(written, "\r\n", "\r"), ',', "\r"},
        {"a column added in front, two swapped, LF", rearranged(written), ',', "\n"},
    };
    for (const auto& c : cases) {
        const std::string& text = c.text;
        write_all(csv(dir), text);
        SessionLogger logger = logger_in(dir);
        logger.start();
        logger.increment("correct_actions", 3);
        logger.finish("stopped");

        const std::string after = read_all(csv(dir));
        ASSERT_EQ(after.substr(0, text.size()), text) << c.name << ": what was there stays as it was";
        const std::string added = after.substr(text.size());
        ASSERT_TRUE(added.ends_with(c.line_end)) << c.name << ": " << added;
        const std::string row = added.substr(0, added.size() - c.line_end.size());
        EXPECT_EQ(row.find_first_of("\r\n"), std::string::npos) << c.name << ": one line";
        const std::size_t fields = static_cast<std::size_t>(std::count(row.begin(), row.end(), c.separator)) + 1;
        EXPECT_EQ(fields, std::string_view(c.name).starts_with("a column") ? 13U : 12U) << c.name << ": " << row;

        const LogReading reading = read_log_files(logger.log_files());
        EXPECT_EQ(reading.malformed_rows, 0) << c.name;
        ASSERT_EQ(reading.sessions.size(), 2U) << c.name;
        EXPECT_EQ(reading.sessions[0].correct, 5) << c.name;
        EXPECT_EQ(reading.sessions[1].correct, 3) << c.name << ": the new row reads as it was written";
    }
}

TEST_F(SessionLog, ALogWhoseHeaderMakesNoSenseIsLeftAndANewOneBegunBeside)
{
    const fs::path dir = root / "logs";
    fs::create_directories(dir);
    const std::string foreign = "이름,날짜\r\n할머니,어제\r\n";
    write_all(csv(dir), foreign);
    SessionLogger logger = logger_in(dir);
    logger.start();
    logger.increment("wrong_actions", 2);
    logger.finish("stopped");
    EXPECT_EQ(read_all(csv(dir)), foreign) << "left untouched";
    const fs::path beside = dir / "orvanta_61_word_completion_sessions_2.csv";
    EXPECT_EQ(read_all(beside), HEADER + "orvanta_61_word_completion,stopped,2025-03-14T09:05:02,2025-03-14T09:05:02,0,"
                                         "ko,0,0,2,0,0,0\r\n");
    logger.start();
    logger.finish("stopped");
    const LogReading reading = read_log_files(logger.log_files());
    EXPECT_EQ(reading.sessions.size(), 2U) << "the records read the new log too";
}

TEST_F(SessionLog, AJournalWhoseRowASpreadsheetSavedBackIsNotWrittenTwice)
{
    const fs::path dir = root / "logs";
    SessionLogger logger = logger_in(dir);
    logger.start();
    logger.increment("correct_actions");
    logger.set_metric("score", 1);
    logger.note_answer();
    const fs::path journal = journals_in(dir).at(0);
    const std::string kept = read_all(journal);
    now = at(2025, 3, 14, 9, 10, 0);
    logger.finish("stopped");
    // A crash between the row and the journal's removal, then the carer's re-save.
    auto at_finish = decode_journal(kept);
    ASSERT_TRUE(at_finish);
    at_finish->last_answer_at = now;
    write_all(journal, encode_journal(*at_finish));
    const std::string resaved = replaced(saved_quoted(read_all(csv(dir)), ";", "\n"), "T09:", " 09:");
    write_all(csv(dir), resaved);

    SessionLogger next = logger_in(dir);
    EXPECT_EQ(next.recover_unfinished_sessions(), 0);
    EXPECT_EQ(read_all(csv(dir)), resaved) << "no row twice";
    EXPECT_TRUE(journals_in(dir).empty());
}
