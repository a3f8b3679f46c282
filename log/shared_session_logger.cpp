#include "log/shared_session_logger.hpp"

#include "app/platform_utils.hpp"

#include <array>
#include <cstdio>
#include <ctime>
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

SessionLogger::SessionLogger(std::string game_key)
    : SessionLogger(std::move(game_key), resource_base_dir() / "session_logs", local_clock_now, [] {
          const auto user_dir = per_user_data_dir();
          return user_dir ? std::optional<fs::path>(*user_dir / "session_logs") : std::nullopt;
      })
{
}

SessionLogger::SessionLogger(std::string key, fs::path directory, Clock wall_clock, FallbackDir fallback)
    : game_key(std::move(key)), log_dir(std::move(directory)), clock(std::move(wall_clock)),
      fallback_dir(std::move(fallback))
{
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

long long SessionLogger::metric(const std::string& key) const
{
    const auto found = metrics.find(key);
    return found == metrics.end() ? 0 : found->second;
}

std::string SessionLogger::session_row(std::string_view status, LocalTime ended_at) const
{
    const LocalTime began = started_at.value_or(ended_at);
    const auto duration = duration_cast<seconds>(ended_at - began); // truncates towards zero
    const auto language = metadata.find("language");
    std::string row = csv_field(game_key);
    const auto add = [&row](std::string_view field) {
        row += ',';
        row += field;
    };
    add(csv_field(status));
    add(format_local_time(began));
    add(format_local_time(ended_at));
    add(std::to_string(duration.count()));
    add(csv_field(language == metadata.end() ? "ko" : language->second));
    for (const std::string_view counter : COUNTERS) {
        add(std::to_string(metric(std::string(counter))));
    }
    return row;
}

fs::path SessionLogger::log_file_in(const fs::path& dir) const
{
    return dir / (game_key + "_sessions.csv");
}

bool SessionLogger::append_row_to(const fs::path& dir, const std::string& row) const
{
    std::error_code ignored;
    fs::create_directories(dir, ignored);
    const fs::path file = log_file_in(dir);
    const bool existed = fs::exists(file, ignored);
    std::string bytes = existed ? std::string() : std::string(SESSION_CSV_HEADER) + std::string(ROW_END);
    bytes += row;
    bytes += ROW_END;
    return append_whole_or_nothing(file, bytes, !existed);
}

void SessionLogger::finish(std::string_view status)
{
    if (!active || !started_at) {
        return;
    }
    const std::string row = session_row(status, clock());

    // The row goes to the first place that takes it whole. A failed attempt
    // leaves its file as it was, so no file ever holds half a row.
    if (!append_row_to(log_dir, row) && fallback_dir) {
        if (const auto fallback = fallback_dir()) {
            append_row_to(*fallback, row);
        }
    }

    active = false;
    started_at.reset();
    metrics.clear();
    metadata.clear();
}
