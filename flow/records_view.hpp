#pragma once

#include "base/constants.hpp"
#include "base/geometry.hpp"
#include "base/page_protocol.hpp"
#include "log/session_records.hpp"

#include <array>
#include <string>
#include <vector>

// The records screen: its texts in Korean, and where everything goes. Pure:
// the desktop draws the layout with its own primitives, the browser page
// builds the same texts into HTML.

// For the chart's line, dots and bars.
inline constexpr Color RECORDS_CHART_COLOR = DEEP_BLUE;

[[nodiscard]] std::string records_day_and_time(LocalSeconds time);      // "12월 15일 (화) 08:05"
[[nodiscard]] std::string records_minutes(long long seconds);           // "26분", "1분 미만"
[[nodiscard]] std::string records_status(const std::string& status);    // "끝까지 마침", "중간에 멈춤"
[[nodiscard]] std::string records_week(std::chrono::local_days monday); // "12/14"
[[nodiscard]] std::string records_day(LocalSeconds time);               // "12/15"
// A week's practice as the session rows put it: "0분" only for no practice at all.
[[nodiscard]] std::string records_week_minutes(const WeekMinutes& week);
// One session in the columns of RECORDS_COLUMNS.
inline constexpr std::array<const char*, 6> RECORDS_COLUMNS{"날짜",        "결과",   "마친 단계",
                                                            "맞음 / 틀림", "정답률", "시간"};
[[nodiscard]] std::array<std::string, 6> records_session_cells(const SessionRecord& session);
// The lines above the charts; for a first-time player, the friendly empty state.
[[nodiscard]] std::vector<std::string> records_overview(const RecordsSummary& summary);
// This week's practice against the weekly goal: "이번 주 연습 45분 / 목표 60분".
[[nodiscard]] std::string records_week_goal_line(long long minutes, int goal_minutes);
// The weekly chart's title; with a goal it names the line drawn at it.
[[nodiscard]] std::string records_weeks_title(const RecordsSummary& summary);
// A small line for the carer about lines of the log that could not be read; empty when there are none.
[[nodiscard]] std::string records_note(const RecordsSummary& summary);

inline constexpr const char* RECORDS_TITLE = "나의 기록";
// "나의 기록", or a named player's: "순자의 기록".
[[nodiscard]] std::string records_title(const RecordsSummary& summary);
inline constexpr const char* RECORDS_ACCURACY_TITLE = "정답률 (답을 고른 최근 게임 30번까지)";
inline constexpr const char* RECORDS_WEEKS_TITLE = "주마다 연습한 시간 (최근 8주)";
inline constexpr const char* RECORDS_RECENT_TITLE = "최근 게임";
inline constexpr const char* RECORDS_MORE_BELOW = "아래로 내리면 주마다 연습한 시간과 최근 게임이 나옵니다.";

struct RecordsText {
    std::string text;
    bool medium = false; // else the small font
    Anchor anchor = Anchor::topleft;
    Point at;
    Color color = COLORS.BLACK;
    int max_width = 0; // the room the text has; 0: the width of the screen
};

struct RecordsSegment {
    Point from;
    Point to;
};

struct RecordsLayout {
    int band_top = 0; // content shows between these two lines
    int band_bottom = 0;
    int content_height = 0;
    // In content coordinates: y = 0 is the top of the band at scroll offset 0.
    std::vector<Rect> panels;
    std::vector<RecordsText> texts;
    std::vector<Rect> axes; // solid rectangles, at least 4 px thick
    std::vector<RecordsSegment> lines;
    std::vector<Point> dots;
    std::vector<Rect> bars;
    // The weekly goal's line, drawn over the bars in the ink of the text.
    std::vector<Rect> goal_dashes;
    std::string title = RECORDS_TITLE;
};

inline constexpr int RECORDS_LINE_WIDTH = 5;
inline constexpr int RECORDS_AXIS_WIDTH = 4;
inline constexpr int RECORDS_DOT_SIZE = 16;
inline constexpr int RECORDS_SCROLL_STEP = 48;
inline constexpr int RECORDS_GOAL_DASH = 24;
inline constexpr int RECORDS_GOAL_GAP = 14;

struct RecordsMetrics {
    int width = 0;
    int height = 0;
    int medium_line = 0; // line skip of each font
    int small_line = 0;
    int band_top = 0;
};

// Where the accuracy chart marks session `index` of `count` at `percent`, in an
// area `width` x `height` with y growing downwards: spread evenly with `inset_x`
// free at either end (a single session in the middle), 100 % `inset_y` below
// the top and 0 % as far above the bottom. The desktop's chart and the page's
// both place their marks with it.
struct ChartSpot {
    double x = 0;
    double y = 0;
};
[[nodiscard]] ChartSpot accuracy_chart_spot(std::size_t index, std::size_t count, int percent, int width, int height,
                                            int inset_x, int inset_y);

[[nodiscard]] RecordsLayout layout_records(const RecordsSummary& summary, const RecordsMetrics& metrics);
// The furthest the content scrolls: none when it fits the band.
[[nodiscard]] int records_max_scroll(const RecordsLayout& layout);
