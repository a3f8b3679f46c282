/*
 * Turns practice records into what the records screen shows: Korean wording for dates, minutes and
 * results, and lists of texts, bars, lines and dots with their pixel places. layout_records goes
 * down the page with one running y. The two chart functions take a top, add their parts to the
 * layout and return their bottom, where the next block begins. Nothing is drawn here; the finished
 * layout also tells records_max_scroll how far the page can move.
 */
#include "flow/records_view.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

using namespace std::chrono;

std::string records_day_and_time(LocalSeconds time)
{
    // c_encoding counts from Sunday as 0, so the table has to start with 일.
    static constexpr std::array<const char*, 7> WEEKDAYS{"일", "월", "화", "수", "목", "금", "토"};
    // floor keeps the time of day between 00:00 and 23:59 even before 1970, where a plain cast
    // would round up to the next day.
    const local_days day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss clock{time - day};
    char hour_minute[8];
    std::snprintf(hour_minute, sizeof hour_minute, "%02d:%02d", static_cast<int>(clock.hours().count()),
                  static_cast<int>(clock.minutes().count()));
    return std::to_string(static_cast<unsigned>(date.month())) + "월 " +
           std::to_string(static_cast<unsigned>(date.day())) + "일 (" + WEEKDAYS[weekday{day}.c_encoding()] + ") " +
           hour_minute;
}

std::string records_minutes(long long seconds)
{
    // Adding 30 rounds to the nearest minute: 89 seconds give 1 and 90 give 2. Under 30 seconds
    // the result is 0, worded as less than a minute.
    const long long minutes = (seconds + 30) / 60;
    return minutes <= 0 ? "1분 미만" : std::to_string(minutes) + "분";
}

std::string records_status(const std::string& status)
{
    if (status == "completed") {
        return "끝까지 마침";
    }
    if (status == "stopped") {
        return "중간에 멈춤";
    }
    // A status without wording here is shown just as it was recorded.
    return status;
}

std::string records_week(local_days monday)
{
    const year_month_day date{monday};
    return std::to_string(static_cast<unsigned>(date.month())) + "/" +
           std::to_string(static_cast<unsigned>(date.day()));
}

// records_week does not look at the weekday, so it can write the date of any day.
std::string records_day(LocalSeconds time)
{
    return records_week(floor<days>(time));
}

// A week without practice must read 0분; records_minutes would call it less than a minute.
std::string records_week_minutes(const WeekMinutes& week)
{
    return week.seconds <= 0 ? "0분" : records_minutes(week.seconds);
}

// The order must match RECORDS_COLUMNS and COLUMN_AT, since layout_records places cells by index.
// A negative percentage is shown as a dash, while a real 0 reads 0%.
std::array<std::string, 6> records_session_cells(const SessionRecord& session)
{
    const int percent = accuracy_percent(session);
    return {records_day_and_time(session.started_at),
            records_status(session.status),
            std::to_string(session.levels_cleared) + "단계",
            std::to_string(session.correct) + " / " + std::to_string(session.wrong),
            percent >= 0 ? std::to_string(percent) + "%" : "-",
            records_minutes(session.duration_seconds)};
}

std::vector<std::string> records_overview(const RecordsSummary& summary)
{
    if (summary.sessions == 0) {
        return {"아직 기록이 없습니다.", "게임을 한 번 하고 나면 여기에서 볼 수 있습니다."};
    }
    std::vector<std::string> lines{
        "모두 " + std::to_string(summary.sessions) + "번 했고, 끝까지 마친 게임은 " +
            std::to_string(summary.completed_games) + "번입니다.",
        "가장 높이 오른 단계는 " + std::to_string(summary.highest_level) + "단계입니다.",
    };
    if (summary.weekly_goal > 0) {
        // The last week in the list is taken as this week, so weeks needs at least one entry here,
        // with the newest at the end.
        lines.push_back(records_week_goal_line(summary.weeks.back().minutes, summary.weekly_goal));
    }
    if (summary.came_back > 0) {
        lines.push_back("틀렸다가 다시 본 문제 " + std::to_string(summary.came_back) + "개 중 " +
                        std::to_string(summary.right_again) + "개를 맞혔습니다.");
    }
    return lines;
}

std::string records_week_goal_line(long long minutes, int goal_minutes)
{
    const std::string line =
        "이번 주 연습 " + std::to_string(minutes) + "분 / 목표 " + std::to_string(goal_minutes) + "분";
    // Reaching the goal exactly counts: 30 of 30 is 달성!, 29 of 30 is not.
    return minutes >= goal_minutes ? line + " 달성!" : line;
}

std::string records_weeks_title(const RecordsSummary& summary)
{
    // Has to agree with the goal test in layout_weeks, or the title would explain a dashed line
    // that is not there.
    if (summary.weekly_goal <= 0) {
        return RECORDS_WEEKS_TITLE;
    }
    return std::string(RECORDS_WEEKS_TITLE) + " · 점선: 목표 " + std::to_string(summary.weekly_goal) + "분";
}

std::string records_note(const RecordsSummary& summary)
{
    if (summary.malformed_rows <= 0) {
        return {};
    }
    return "읽을 수 없는 줄 " + std::to_string(summary.malformed_rows) + "개는 뺐습니다.";
}

// y grows downward, so 100 % lands at inset_y. With width 500, inset_x 12 and three points, the
// middle one is at 12 + 1 * 476 / 2 = 250. A lone point goes to the middle, which also avoids
// dividing by count - 1 = 0.
ChartSpot accuracy_chart_spot(std::size_t index, std::size_t count, int percent, int width, int height, int inset_x,
                              int inset_y)
{
    ChartSpot spot;
    spot.x = count == 1 ? width / 2.0
                        : inset_x + static_cast<double>(index) * (width - 2 * inset_x) / static_cast<double>(count - 1);
    spot.y = (height - inset_y) - static_cast<double>(height - 2 * inset_y) * percent / 100;
    return spot;
}

namespace {

constexpr int SIDE_MARGIN = 48;
constexpr int PANEL_PADDING = 24;
constexpr int GAP = 28;
// The weekly chart takes one small line off this height and adds it above the plot, so both panels
// come out equally tall.
constexpr int CHART_HEIGHT = 220;
// Where each column of the session list starts, in per cent of the width.
constexpr std::array<int, 6> COLUMN_AT{0, 30, 46, 59, 74, 86};

// Accuracy over the last sessions: a line through one dot per session, with
// 0, 50 and 100 % marked on the left.
int layout_accuracy(RecordsLayout& layout, const RecordsSummary& summary, const RecordsMetrics& m, int top)
{
    // Used for its left edge and width; the height is known once the dates are placed, and the
    // real panel is added at the end.
    const Rect panel{SIDE_MARGIN, top, m.width - 2 * SIDE_MARGIN, 0};
    layout.texts.push_back({RECORDS_ACCURACY_TITLE, false, Anchor::topleft, {panel.x + PANEL_PADDING, top + 16}});
    const int label_width = 110;
    const Rect plot{panel.x + PANEL_PADDING + label_width, top + 16 + m.small_line + 24,
                    panel.w - 2 * PANEL_PADDING - label_width - 16, CHART_HEIGHT};
    for (const int percent : {0, 50, 100}) {
        const int y = plot.bottom() - plot.h * percent / 100;
        layout.texts.push_back(
            {std::to_string(percent) + "%", false, Anchor::topright, {plot.x - 20, y - m.small_line / 2}});
    }
    layout.axes.push_back({plot.x, plot.bottom(), plot.w, RECORDS_AXIS_WIDTH});
    // Runs one axis width below the plot to fill the corner where the axes meet.
    layout.axes.push_back({plot.x - RECORDS_AXIS_WIDTH, plot.y, RECORDS_AXIS_WIDTH, plot.h + RECORDS_AXIS_WIDTH});
    const auto& points = summary.accuracy;
    std::vector<Point> dots;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const ChartSpot spot = accuracy_chart_spot(i, points.size(), points[i].percent, plot.w, plot.h, 12, 0);
        // Whole pixels: left of the exact spot, and below it, so 0 % sits on the axis.
        dots.push_back({plot.x + static_cast<int>(spot.x), plot.y + static_cast<int>(std::ceil(spot.y))});
    }
    // Starts at 1, so a single session gives a dot and no line, and an empty list leaves a bare
    // frame.
    for (std::size_t i = 1; i < dots.size(); ++i) {
        layout.lines.push_back({dots[i - 1], dots[i]});
    }
    layout.dots.insert(layout.dots.end(), dots.begin(), dots.end());
    // The days of the first and the last session under the line, so the carer
    // knows which stretch of time it shows.
    const int dates_top = plot.bottom() + RECORDS_AXIS_WIDTH + 8;
    // A lone date stands under its dot in the middle; two or more sessions put theirs at the
    // plot's edges. An empty list must reach neither branch, as front and back need an entry.
    if (points.size() == 1) {
        layout.texts.push_back(
            {records_day(points.front().started_at), false, Anchor::midtop, {dots.front().x, dates_top}});
    } else if (points.size() > 1) {
        layout.texts.push_back({records_day(points.front().started_at), false, Anchor::topleft, {plot.x, dates_top}});
        layout.texts.push_back(
            {records_day(points.back().started_at), false, Anchor::topright, {plot.right(), dates_top}});
    }
    const int bottom = dates_top + m.small_line + 16;
    layout.panels.push_back({panel.x, top, panel.w, bottom - top});
    return bottom;
}

// Practice minutes per week: one bar per week, its minutes above it and the
// week's Monday below it.
int layout_weeks(RecordsLayout& layout, const RecordsSummary& summary, const RecordsMetrics& m, int top)
{
    const Rect panel{SIDE_MARGIN, top, m.width - 2 * SIDE_MARGIN, 0};
    layout.texts.push_back({records_weeks_title(summary), false, Anchor::topleft, {panel.x + PANEL_PADDING, top + 16}});
    // Two small lines are kept above the plot, one for the title and one for the minutes over a
    // bar of full height.
    const Rect plot{panel.x + PANEL_PADDING, top + 16 + 2 * m.small_line + 24, panel.w - 2 * PANEL_PADDING,
                    CHART_HEIGHT - m.small_line};
    const long long goal_seconds = 60LL * std::max(summary.weekly_goal, 0);
    // The goal is part of the scale, so its line stays inside the plot: with a goal of 60 minutes
    // and a best week of 30, that bar is half the height. Starting at 1 avoids dividing by 0 when
    // there is neither goal nor practice.
    long long most = std::max(1LL, goal_seconds);
    for (const auto& week : summary.weeks) {
        most = std::max(most, week.seconds);
    }
    const int goal_y = plot.bottom() - static_cast<int>(static_cast<double>(plot.h) *
                                                        static_cast<double>(goal_seconds) / static_cast<double>(most));
    // Where the goal's line stops, so that it never runs through a week's minutes.
    std::vector<std::pair<int, int>> gaps;
    // weeks must not be empty, as its size divides here. A slot of 100 gives bars 76 wide; from
    // 120 on they stay at 96.
    const int slot = plot.w / static_cast<int>(summary.weeks.size());
    const int bar_width = std::min(96, slot - 24);
    for (std::size_t i = 0; i < summary.weeks.size(); ++i) {
        const auto& week = summary.weeks[i];
        const int centre = plot.x + slot * static_cast<int>(i) + slot / 2;
        // A week of a few short games still shows a sliver of a bar.
        const int height = week.seconds <= 0
                               ? 0
                               : std::max(RECORDS_AXIS_WIDTH, static_cast<int>(static_cast<double>(plot.h) *
                                                                               static_cast<double>(week.seconds) /
                                                                               static_cast<double>(most)));
        if (height > 0) {
            layout.bars.push_back({centre - bar_width / 2, plot.bottom() - height, bar_width, height});
        }
        const int minutes_top = plot.bottom() - height - m.small_line - 4;
        // True where the goal's line would touch this week's minutes. The gap is the slot less 6
        // pixels on either side: centre 250 and slot 100 give 206 to 294.
        if (goal_y + RECORDS_LINE_WIDTH >= minutes_top - 4 &&
            goal_y - RECORDS_LINE_WIDTH <= minutes_top + m.small_line) {
            gaps.emplace_back(centre - slot / 2 + 6, centre + slot / 2 - 6);
        }
        layout.texts.push_back({records_week_minutes(week), false, Anchor::midtop, {centre, minutes_top}});
        layout.texts.push_back(
            {records_week(week.monday), false, Anchor::midtop, {centre, plot.bottom() + RECORDS_AXIS_WIDTH + 8}});
    }
    if (goal_seconds > 0) {
        // A dashed line across the chart at the goal: bars that reach it cross it.
        for (int x = plot.x; x < plot.right(); x += RECORDS_GOAL_DASH + RECORDS_GOAL_GAP) {
            int left = x;
            int right = std::min(x + RECORDS_GOAL_DASH, plot.right());
            // An end inside a gap moves to the gap's edge. With a gap from 206 to 294, a dash from
            // 200 to 220 stops at 206, and one from 280 to 300 starts at 294. A dash wholly inside
            // ends up with left past right.
            for (const auto& [from, to] : gaps) {
                left = from <= left && left < to ? to : left;
                right = from < right && right <= to ? from : right;
            }
            // Drops short stubs, and with them the dashes whose width has turned negative.
            if (right - left >= RECORDS_GOAL_DASH / 3) {
                layout.goal_dashes.push_back({left, goal_y - RECORDS_LINE_WIDTH / 2, right - left, RECORDS_LINE_WIDTH});
            }
        }
    }
    layout.axes.push_back({plot.x, plot.bottom(), plot.w, RECORDS_AXIS_WIDTH});
    const int bottom = plot.bottom() + RECORDS_AXIS_WIDTH + 8 + m.small_line + 16;
    layout.panels.push_back({panel.x, top, panel.w, bottom - top});
    return bottom;
}

} // namespace

std::string records_title(const RecordsSummary& summary)
{
    return summary.player_name.empty() ? std::string(RECORDS_TITLE) : summary.player_name + "의 기록";
}

RecordsLayout layout_records(const RecordsSummary& summary, const RecordsMetrics& m)
{
    RecordsLayout layout;
    layout.title = records_title(summary);
    layout.band_top = m.band_top;
    layout.band_bottom = m.height - 60;
    // Counted from the top of the scrolling band, not of the window; the fold below and
    // records_max_scroll depend on that.
    int y = 8;
    for (const auto& line : records_overview(summary)) {
        layout.texts.push_back({line, true, Anchor::midtop, {m.width / 2, y}});
        y += m.medium_line;
    }
    if (const std::string note = records_note(summary); !note.empty()) {
        layout.texts.push_back({note, false, Anchor::midtop, {m.width / 2, y}, COLORS.DARK_GRAY});
        y += m.small_line;
    }
    if (summary.sessions > 0) {
        y = layout_accuracy(layout, summary, m, y + GAP);
        // The weekly chart shows whole on the first screen or starts below it,
        // never cut through its bars.
        const int fold = layout.band_bottom - layout.band_top;
        const int weeks_top = y + GAP;
        // A trial run at top 0 into a layout that is thrown away. The bottom it returns is the
        // panel's height, which does not depend on where the panel starts.
        RecordsLayout measured;
        const int weeks_height = layout_weeks(measured, summary, m, 0);
        // In a band of 600, a chart 330 high due at 450 would end at 780, so it moves to 600 + GAP
        // = 628. One that ends right at the fold stays.
        const bool below_fold = weeks_top < fold && weeks_top + weeks_height > fold;
        // The room left above the fold says there is more, so it never reads as the end.
        const int cue_top = fold - m.small_line - 8;
        // y is still the bottom of the accuracy panel here, so the cue is left out where it would
        // run into it.
        if (below_fold && cue_top >= y) {
            layout.texts.push_back(
                {RECORDS_MORE_BELOW, false, Anchor::midtop, {m.width / 2, cue_top}, COLORS.DARK_GRAY});
        }
        y = layout_weeks(layout, summary, m, below_fold ? fold + GAP : weeks_top);
        y += GAP;
        layout.texts.push_back({RECORDS_RECENT_TITLE, true, Anchor::topleft, {SIDE_MARGIN, y}});
        y += m.medium_line + 8;
        // Moves the shared y down after its cells, so rows must be added in the order they are
        // shown. A row may hold at most the six cells COLUMN_AT has places for.
        const auto row = [&](const auto& cells, Color color) {
            const int width = m.width - 2 * SIDE_MARGIN;
            for (std::size_t i = 0; i < cells.size(); ++i) {
                // At a width of 1096 the first column runs from 48 to 348, and its text gets 292,
                // which leaves 8 pixels before the next. The last column ends at 100 per cent.
                const int left = SIDE_MARGIN + width * COLUMN_AT[i] / 100;
                const int right = SIDE_MARGIN + width * (i + 1 < cells.size() ? COLUMN_AT[i + 1] : 100) / 100;
                layout.texts.push_back({cells[i], false, Anchor::topleft, {left, y}, color, right - left - 8});
            }
            y += m.small_line + 8;
        };
        row(RECORDS_COLUMNS, COLORS.DARK_GRAY);
        for (const auto& session : summary.recent) {
            row(records_session_cells(session), COLORS.BLACK);
        }
    }
    layout.content_height = y + 16;
    return layout;
}

// Content 1400 high in a band of 600 can scroll by 800; content that fits gives 0 and not a
// negative distance.
int records_max_scroll(const RecordsLayout& layout)
{
    return std::max(0, layout.content_height - (layout.band_bottom - layout.band_top));
}
