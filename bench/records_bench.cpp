// Time to open the records of a long log: 100,000 rows read, merged and
// summarised, and the screen laid out, against reading the same bytes alone.
//   records_bench [ROWS]
#include "base/paths.hpp"
#include "flow/records_view.hpp"
#include "log/session_records.hpp"
#include "log/shared_session_logger.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Takes its own copy, so sorting leaves the caller's order alone. The list must not be empty; with
// an even count the upper of the two middle values is returned.
double median_ms(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Times each run separately and returns the median, so one slow run hardly moves the figure.
// `runs` must be at least 1.
template <typename Work> double time_ms(Work&& work, int runs)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return median_ms(times);
}

} // namespace

int main(int argc, char** argv)
{
    const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
    // The process id keeps runs going on at the same time out of each other's directories.
    const fs::path dir = fs::temp_directory_path() / ("jogakmal-records-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / "orvanta_61_word_completion_sessions.csv";
    {
        // The enclosing block closes the stream at its end, so all rows are flushed to the file
        // before anything reads it.
        std::ofstream out(file, std::ios::binary);
        out << "game,status,started_at,ended_at,duration_seconds,language,levels_cleared,correct_actions,"
               "wrong_actions,hints_used,restarts,score\r\n";
        // In time order, as the game writes it: a session every eight hours or so.
        using namespace std::chrono;
        const local_seconds first = local_days{year{2020} / 1 / 1} + hours{9};
        for (int i = 0; i < rows; ++i) {
            // Steps of 487 minutes are 8 h 7 min, so the time of day drifts from row to row: row 0
            // starts at 09:00, row 1 at 17:07, row 2 at 01:14 the next day.
            const local_seconds start = first + minutes{i * 487};
            // Rounding down to whole days gives the calendar date; what is left over is the time
            // of day.
            const auto day = floor<days>(start);
            const year_month_day date{day};
            const hh_mm_ss clock{start - day};
            char line[200];
            std::snprintf(
                line, sizeof line,
                "orvanta_61_word_completion,%s,%04d-%02u-%02uT%02d:%02d:00,%04d-%02u-%02uT%02d:%02d:00,900,ko,"
                "%d,%d,%d,0,0,%d\r\n",
                i % 7 == 0 ? "completed" : "stopped", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                static_cast<int>(date.year()), static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()), i % 21, i % 120,
                i % 13, i % 120);
            out << line;
        }
    }
    // Taken once, so every timed summary is worked out against the same moment.
    const auto now = std::chrono::floor<std::chrono::seconds>(local_clock_now());
    const RecordsMetrics metrics{1440, 900, 57, 40, 101};
    std::size_t sessions = 0;
    const int runs = 7;
    // The baseline: the same file loaded with no parsing. The emptiness test makes use of the
    // result and adds nothing for a file with content.
    const double bytes_ms = time_ms([&] { sessions += read_whole_file(file).empty() ? 1 : 0; }, runs);
    const double open_ms = time_ms(
        [&] {
            // The second path is never written here, so all the rows come from the first.
            const LogReading reading = read_log_files({file, dir / "fallback.csv"});
            const RecordsLayout layout = layout_records(summarize_records(reading, now), metrics);
            // Assigned rather than added, so the count from the last run replaces those before it.
            sessions = reading.sessions.size() + (layout.texts.empty() ? 1 : 0);
        },
        runs);
    const std::string text = read_whole_file(file);
    LogReading parsed;
    // The text is loaded beforehand, which keeps file reading out of this figure. The last result
    // stays in `parsed` for the summary timing and the printed session count.
    const double parse_ms = time_ms([&] { parsed = read_log_text(text); }, runs);
    const double summary_ms = time_ms([&] { sessions += summarize_records(parsed, now).recent.size(); }, runs);
    // `sessions` keeps the timed work from being optimised away.
    std::printf("records of %d rows (%.1f MB): %zu sessions read%s\n", rows,
                static_cast<double>(fs::file_size(file)) / 1e6, parsed.sessions.size(),
                sessions == 0 ? " (none?)" : "");
    std::printf("  read the bytes alone (baseline): %8.1f ms (median of %d)\n", bytes_ms, runs);
    std::printf("  of which parsing the text:       %8.1f ms; summing up: %.1f ms\n", parse_ms, summary_ms);
    std::printf("  open the records screen:         %8.1f ms (median of %d), %.1fx the baseline\n", open_ms, runs,
                open_ms / bytes_ms);
    fs::remove_all(dir);
    return 0;
}
