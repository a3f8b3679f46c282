/*
 * Draws the game's screens into off-screen surfaces and checks them in two ways: by the rectangles
 * the layout functions return, and by reading back pixels. The Screens fixture builds a surface
 * and a UIRenderer for each test and runs its tests at both window sizes; text positions go
 * through expect_text, which draws the same text alone and looks for its pixels on the screen. The
 * plain tests need no fixture: they check colour contrast, the guide's scrolling arithmetic,
 * replaced drawing operations and the kept veil. A renderer draws on the surface it was last
 * given, so a test that changes surfaces has to call set_screen before drawing again.
 */
#include "base/palette.hpp"
#include "screens/players_screen.hpp"
#include "screens/senior_helpers.hpp"
#include "screens/settings_screen.hpp"
#include "screens/ui.hpp"
#include "tests/pixels.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Renders the screens at the size this process runs at: 1440 x 900 by default,
// 1024 x 728 once settings are loaded from the dummy driver's 1024 x 768 desktop
// (the smallest window the game opens with on a display of that size).
class Screens : public ::testing::TestWithParam<bool> {
protected:
    // The order matters: the sizes are settled first, because the surface and the renderer are
    // both built from them. With the parameter false, the sizes stay at DEFAULT_SCREEN_SETTINGS.
    void SetUp() override
    {
        if (GetParam()) {
            sizes = load_settings();
            // A fatal failure in SetUp makes GoogleTest skip the test body, so no position is
            // checked against a window of an unexpected size.
            ASSERT_EQ(sizes.width, 1024);
            ASSERT_EQ(sizes.height, 728);
        }
        // The library is started only if it is not running yet, since TTF_Init counts its calls
        // and each one would need its own TTF_Quit.
        ASSERT_EQ(TTF_WasInit() > 0 || TTF_Init() == 0, true);
        screen = blank_screen(sizes.width, sizes.height);
        ui = std::make_unique<UIRenderer>(screen.get(), texts, sizes);
    }

    // Where a text drawn with `font` and anchored at `at` must lie.
    static Rect expected_rect(TTF_Font* font, const std::string& text, Anchor anchor, Point at)
    {
        // Computed from font measurements alone, without drawing, so tests can also use it for
        // texts that are not on the screen, such as the longest one a line might hold.
        return place_rect(text_width(font, text), TTF_FontHeight(font), anchor, at);
    }

    // The text is on screen where the anchor puts it: the pixels that the same
    // text drawn alone at that place has in exactly its colour, the screen has
    // too. Lines closer than their image height overlap a little (the top bar's
    // 30-pixel step, the guide's 24), so a few may be covered by the next line.
    void expect_text(TTF_Font* font, const std::string& text, Color color, Anchor anchor, Point at) const
    {
        // The reference is as large as the real screen, so both surfaces can be read at the same
        // coordinates.
        const SurfacePtr alone = blank_screen(screen->w, screen->h);
        const Rect image = draw_text(alone.get(), font, text, color, anchor, at);
        EXPECT_EQ(image, expected_rect(font, text, anchor, at)) << text;
        int ink = 0;
        int missing = 0;
        // The loops are clipped to the surface because a text may reach past an edge, and pixel_at
        // must not be asked for a pixel outside it.
        for (int y = std::max(0, image.y); y < std::min(screen->h, image.bottom()); ++y) {
            for (int x = std::max(0, image.x); x < std::min(screen->w, image.right()); ++x) {
                // Smoothed edge pixels are a mix with whatever lies beneath, so only pixels of the
                // full text colour can be compared between the two surfaces.
                if (pixel_at(alone.get(), x, y) == color) {
                    ++ink;
                    missing += pixel_at(screen.get(), x, y) == color ? 0 : 1;
                }
            }
        }
        // Without this check a text that left no ink would pass, as 0 missing out of 0 is within
        // the limit below.
        EXPECT_GT(ink, 0) << text;
        // One pixel in fifty may be covered, rounded down: 200 pixels of ink allow 4 missing, and
        // fewer than 50 allow none.
        EXPECT_LE(missing, ink / 50) << text << " is not at " << image.x << "," << image.y;
    }

    // Members are destroyed in reverse order, so the renderer goes before the surface and the
    // texts it was built with. Keep ui last.
    LanguageManager texts;
    ScreenSettings sizes = DEFAULT_SCREEN_SETTINGS;
    SurfacePtr screen;
    std::unique_ptr<UIRenderer> ui;
};

// Compares positions written out here with what draw_menu puts on the surface, then uses the same
// rectangles to show that the buttons keep clear of the text.
TEST_P(Screens, MenuPutsItsLinesAndButtonsInPlace)
{
    ui->draw_menu();
    const int w = sizes.width;
    const int h = sizes.height;
    expect_text(ui->large(), "조각말", COLORS.BLACK, Anchor::center, {w / 2, 120});
    expect_text(ui->medium(), texts.get_subtitle().data(), COLORS.DARK_GRAY, Anchor::center, {w / 2, 190});
    expect_text(ui->medium(), texts.get_text("press_space"), COLORS.BLACK, Anchor::center, {w / 2, h - 170});
    expect_text(ui->small(), texts.get_text("controls"), COLORS.DARK_GRAY, Anchor::center, {w / 2, h - 120});
    // The band starts just under the controls line: at the 40-pixel line height that line is
    // centred at h - 120 and ends at h - 100, so grey ink from h - 98 down could only belong to
    // another line.
    EXPECT_FALSE(ink_box(screen.get(), COLORS.DARK_GRAY, {0, h - 98, w, 40}))
        << "no hint line that looks like a button but starts a game";

    // The buttons sit clear of those lines and of each other, their labels inside them.
    const Rect lines[] = {expected_rect(ui->large(), "조각말", Anchor::center, {w / 2, 120}),
                          expected_rect(ui->medium(), texts.get_subtitle().data(), Anchor::center, {w / 2, 190}),
                          expected_rect(ui->medium(), texts.get_text("press_space"), Anchor::center, {w / 2, h - 170}),
                          expected_rect(ui->small(), texts.get_text("controls"), Anchor::center, {w / 2, h - 120})};
    // The labels are written out rather than looked up, so the widths below are measured on the
    // words a player should see.
    const std::pair<Rect, const char*> buttons[] = {{guide_button_rect(), "게임 안내 (I)"},
                                                    {records_button_rect(sizes.width), "기록 보기 (R)"},
                                                    {full_screen_button_rect(h), "전체 화면 (F11)"},
                                                    {settings_button_rect(w, h), "설정 (S)"}};
    for (const auto& [button, label] : buttons) {
        for (const Rect& line : lines) {
            // Two rectangles overlap only when they do so on both axes. The comparisons are
            // strict, so edges that merely touch pass: a line ending at y = 140 and a button
            // starting at 140 do not overlap.
            EXPECT_FALSE(button.x < line.right() && line.x < button.right() && button.y < line.bottom() &&
                         line.y < button.bottom())
                << label;
        }
        EXPECT_GE(button.x, 0);
        EXPECT_LE(button.right(), w);
        EXPECT_GE(button.h, 44);
        // The label is centred, so 24 pixels to spare means at least 12 on each side.
        EXPECT_LE(text_width(ui->small(), label), button.w - 24);
        expect_text(ui->small(), label, COLORS.BLACK, Anchor::center, button.center());
    }
    EXPECT_LT(guide_button_rect().right(), records_button_rect(sizes.width).x);
    EXPECT_LT(guide_button_rect().bottom(), full_screen_button_rect(h).y);
    EXPECT_LE(full_screen_button_rect(h).bottom(), h - 16);
    EXPECT_LT(full_screen_button_rect(h).right(), settings_button_rect(w, h).x);
    EXPECT_LT(records_button_rect(w).bottom(), settings_button_rect(w, h).y);

    // In full screen the same button offers the way back, in the same place.
    ui->set_full_screen(true);
    // Wipes the first menu, so that the pixels checked next can come only from the second
    // draw_menu.
    SDL_FillRect(screen.get(), nullptr, SDL_MapRGB(screen->format, 250, 250, 246));
    ui->draw_menu();
    EXPECT_LE(text_width(ui->small(), "창 모드 (F11)"), full_screen_button_rect(h).w - 24);
    expect_text(ui->small(), "창 모드 (F11)", COLORS.BLACK, Anchor::center, full_screen_button_rect(h).center());
}

namespace {

// Relative luminance as WCAG defines it: each channel is made linear, then weighted, with green
// counting most. The result runs from 0 for black to 1 for white. Channel values up to 10 take the
// straight branch (10 / 255 is about 0.0392), and those from 11 take the power curve.
double luminance(Color c)
{
    const auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

// The lighter colour always goes on top, so the order of the arguments does not matter. Equal
// colours give 1, and black on white gives 1.05 / 0.05 = 21; the added 0.05 also keeps the divisor
// above zero.
double contrast(Color a, Color b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Twelve sessions over three weeks, the accuracy climbing from 50 % to 94 %.
RecordsSummary sample_summary()
{
    using namespace std::chrono;
    LogReading reading;
    const LocalSeconds first = local_days{year{2026} / 11 / 23} + hours{10};
    for (int i = 0; i < 12; ++i) {
        // Sessions start two days apart, so the last one (i = 11) starts 22 days after 23
        // November, on 15 December at 10:00. That is still before the noon given as the present
        // below.
        const LocalSeconds start = first + days{i * 2};
        // Right answers grow by four a session, while wrong ones drop by one every second session
        // through the integer division: 6 and 6 at i = 0, 50 and 1 at i = 11. No session is
        // without answers, so each has an accuracy to chart.
        reading.sessions.push_back({i % 4 == 3 ? "completed" : "stopped", start, start + minutes{12}, 720,
                                    i % 4 == 3 ? 20 : 3, 6 + i * 4, 6 - i / 2, 6 + i * 4, nullptr});
    }
    // The present is a fixed date, which keeps the summary the same on whatever day the tests run.
    return summarize_records(reading, local_days{year{2026} / 12 / 15} + hours{12});
}

// The longest run of `color` down column x.
int thickest_run(SDL_Surface* surface, int x, Color color, int top, int bottom)
{
    // Any other colour sets the run back to 0, so separate strokes in one column are not added
    // together. The rows are clipped to the surface, but x is not: the caller must pass a column
    // inside it.
    int best = 0;
    int run = 0;
    for (int y = std::max(0, top); y < std::min(surface->h, bottom); ++y) {
        run = pixel_at(surface, x, y) == color ? run + 1 : 0;
        best = std::max(best, run);
    }
    return best;
}

} // namespace

// Uses the fullest menu and the longest line above it, since the space between that line and the
// start line is what the buttons have to share.
TEST_P(Screens, PlayersNamesFitTheirButtonsClearOfTheMenusLines)
{
    const int w = sizes.width;
    const int h = sizes.height;
    // A full menu: the unnamed player, six named ones and "새 사람".
    const std::vector<Rect> names = menu_player_rects(w, h, static_cast<int>(MOST_PLAYERS) + 2);
    // Fatal because names.front() is used further down and must exist.
    ASSERT_EQ(names.size(), MOST_PLAYERS + 2);
    const Rect week =
        expected_rect(ui->medium(), "이번 주 연습 180분 / 목표 180분 달성!", Anchor::center, {w / 2, 265});
    const Rect start = expected_rect(ui->medium(), texts.get_text("press_space"), Anchor::center, {w / 2, h - 170});
    PlayerBook full;
    // The book is filled to MOST_PLAYERS with names of eight wide syllables, so the players' own
    // screen is also laid out at its fullest.
    for (int id = 1; id <= static_cast<int>(MOST_PLAYERS); ++id) {
        full.players.push_back({id, "가나다라마바사아"});
    }
    const std::vector<Rect> screen_items = PlayersScreen(w, h).item_rects(full);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const Rect& name = names[i];
        EXPECT_GT(name.y, week.bottom()) << "clear of the week's line";
        EXPECT_LT(name.bottom(), start.y) << "clear of the line that says to tap";
        EXPECT_GE(name.x, 0);
        EXPECT_LE(name.right(), w);
        EXPECT_GE(name.h, 64) << "a large target for unsteady hands";
        for (std::size_t j = i + 1; j < names.size(); ++j) {
            // Only "right of" and "below" are tested, because j comes after i: the rectangles are
            // expected in reading order, row by row. A layout that returned them in another order
            // would fail here even without an overlap.
            EXPECT_TRUE(name.right() < names[j].x || name.bottom() < names[j].y) << i << " and " << j;
        }
    }
    // The longest names a player may have, whole inside each button that shows them.
    for (const char* label : {"가나다라마바사아", "WWWWWWWW", "이름 없음", "할아버지"}) {
        // The first button of each of the two screens is measured. font_fitting picks the font for
        // each label and button, so what must hold is that the font it picks really leaves the 24
        // pixels free.
        for (const Rect& button : {names.front(), screen_items.front()}) {
            EXPECT_LE(text_width(font_fitting(*ui, label, button), label), button.w - 24) << label;
        }
    }
}

// Takes the widest label and state each row can show and checks that they fit side by side, while
// the rows stack downwards without touching.
TEST_P(Screens, SettingsScreenHoldsItsTogglesWholeAndApart)
{
    const SettingsScreen settings(sizes.width, sizes.height);
    // The desktop's rows: the settings, then the player's.
    FlowState view;
    // The view is filled in by hand, with no game behind it. The players have to be offered for
    // their row to be counted, and the goal and the current player supply the states those rows
    // show.
    view.players_offered = true;
    view.settings.weekly_goal = 180;
    view.players.players = {{1, "가나다라마바사아"}};
    view.players.current = 1;
    const std::vector<Rect> toggles = settings.toggle_rects(view.setting_row_count());
    ASSERT_EQ(toggles.size(), SETTING_ROWS + 1);
    // The longest word a row's state may show.
    const std::vector<SettingLine> lines = settings_screen_lines(view, texts);
    const Rect title = expected_rect(ui->large(), "설정", Anchor::center, {sizes.width / 2, 110});
    // Carries the lowest y already taken: first the title's bottom, then the bottom of each toggle
    // plus 12 pixels, so every row is compared with the one before it.
    int above = title.bottom();
    for (std::size_t i = 0; i < toggles.size(); ++i) {
        const Rect& toggle = toggles[i];
        // at() rather than [] turns a row without a matching line into a test failure instead of a
        // read past the end.
        const std::string label = lines.at(i).label;
        EXPECT_GT(toggle.y, above) << "a toggle overlaps what is above it";
        EXPECT_GE(toggle.x, 0);
        EXPECT_LE(toggle.right(), sizes.width);
        EXPECT_GE(toggle.h, 64) << "a large target for unsteady hands";
        // The box (28 + 52 + 24 px), the label, a gap, the state and the margin.
        // The longest state this row may show: on or off, the largest goal, the longest name.
        const int on_off = std::max(text_width(ui->medium(), "켜짐"), text_width(ui->medium(), "꺼짐"));
        // Rows come in a fixed order: first the on/off toggles, then the weekly goal, then the
        // player's name. Only the goal row can show either a word or a number of minutes, hence
        // its extra max.
        const int longest_state = i < SETTING_TOGGLES.size() ? on_off
                                  : i == WEEKLY_GOAL_ROW     ? std::max(on_off, text_width(ui->medium(), "180분"))
                                                             : text_width(ui->medium(), "가나다라마바사아");
        // Worked through: a label 300 wide with a state 100 wide needs 104 + 300 + 40 + 100 + 28 =
        // 572 pixels of toggle.
        EXPECT_LE(104 + text_width(ui->medium(), label) + 40 + longest_state + 28, toggle.w) << label;
        EXPECT_LE(TTF_FontHeight(ui->medium()), toggle.h - 12);
        above = toggle.bottom() + 12; // the focus ring's room
    }
    const Rect back = settings.back_rect();
    // After the loop, above is the last toggle's bottom with the ring's room included, so the ring
    // cannot run into the back button.
    EXPECT_GT(back.y, above);
    EXPECT_LE(back.bottom(), sizes.height - 16);
    EXPECT_LE(text_width(ui->small(), "돌아가기 (Esc)"), back.w - 24);
}

TEST(Looks, EveryPairOnEveryScreenReadsInHighContrastAndTheStandardLookIsUnchanged)
{
    // What each screen draws on what: text needs 7:1 in high contrast, rings,
    // borders and chart marks 3:1 against what surrounds them.
    enum Kind { text, mark };
    struct Pair {
        const char* what;
        Color fore;
        Color back;
        Kind kind;
    };
    // This is white at alpha 215 over 250, 250, 246: (255 * 215 + 250 * 40) / 255 gives 254, and
    // with 246 it gives 253, both rounded down. The game's end screen uses alpha 225, which comes
    // to the same three numbers.
    const Color veiled{254, 254, 253}; // the completion screens' veil over the background, standard look
    const Pair pairs[] = {
        {"menu title, start line, guide and records text", COLORS.BLACK, COLORS.BACKGROUND, text},
        {"menu subtitle and hints, guide's last line", COLORS.DARK_GRAY, COLORS.BACKGROUND, text},
        {"button labels, top bar, question, options, settings", COLORS.BLACK, COLORS.WHITE, text},
        {"top bar centre line", COLORS.HEADER, COLORS.WHITE, text},
        {"study panel text", COLORS.BLACK, COLORS.SOFT_BLUE, text},
        {"right answer's toast", COLORS.SUCCESS, COLORS.WHITE, text},
        {"wrong answer's toast", COLORS.ERROR, COLORS.WHITE, text},
        {"completion heading", COLORS.SUCCESS, veiled, text},
        {"completion lines", COLORS.BLACK, veiled, text},
        {"completion hint", COLORS.DARK_GRAY, veiled, text},
        {"menu and settings buttons' borders", COLORS.BLACK, COLORS.BACKGROUND, mark},
        {"board, option and top bar borders", COLORS.PANEL_BORDER, COLORS.BACKGROUND, mark},
        {"focus ring", COLORS.ACCENT, COLORS.BACKGROUND, mark},
        {"right answer's toast border", COLORS.SUCCESS, COLORS.BACKGROUND, mark},
        {"wrong answer's toast border", COLORS.ERROR, COLORS.BACKGROUND, mark},
        {"records chart", RECORDS_CHART_COLOR, COLORS.WHITE, mark},
        {"records axes", COLORS.BLACK, COLORS.WHITE, mark},
        {"a setting's box, and its tick", COLORS.BLACK, COLORS.WHITE, mark},
    };
    for (const Pair& pair : pairs) {
        const Color fore = shown_color(pair.fore, Look::high_contrast);
        Color back = shown_color(pair.back, Look::high_contrast);
        // The veiled tone is a mix and not an entry of the palette, so its high-contrast form is
        // set by hand rather than taken from shown_color.
        if (pair.back == veiled) {
            back = {255, 255, 255}; // white veiled in white
        }
        EXPECT_GE(contrast(fore, back), pair.kind == text ? 7.0 : 3.0) << pair.what;
        // The standard look must hand every colour back untouched, including the veiled mix, which
        // is no palette colour.
        EXPECT_EQ(shown_color(pair.fore, Look::standard), pair.fore) << pair.what;
        EXPECT_EQ(shown_color(pair.back, Look::standard), pair.back) << pair.what;
    }
    // The high-contrast colours, written out: a slip in the table must show here.
    EXPECT_EQ(shown_color(COLORS.BACKGROUND, Look::high_contrast), (Color{255, 255, 255}));
    EXPECT_EQ(shown_color(COLORS.BLACK, Look::high_contrast), (Color{0, 0, 0}));
    EXPECT_EQ(shown_color(COLORS.SUCCESS, Look::high_contrast), (Color{0, 100, 0}));
    EXPECT_EQ(shown_color(COLORS.ERROR, Look::high_contrast), (Color{160, 0, 0}));
    EXPECT_EQ(shown_color(COLORS.ACCENT, Look::high_contrast), (Color{31, 78, 153}));
}

// Checks the layout as numbers first, then draws it and measures the strokes, since a width
// constant alone does not show how thick a line comes out.
TEST_P(Screens, RecordsFitTheScreenWithThickLinesAndReadableColours)
{
    const RecordsLayout layout = layout_records(sample_summary(), ui->records_metrics());
    for (const RecordsText& text : layout.texts) {
        const int width = text_width(text.medium ? ui->medium() : ui->small(), text.text);
        // Only the left and right edges are of interest here, so a height of 1 will do.
        const Rect box = place_rect(width, 1, text.anchor, text.at);
        EXPECT_GE(box.x, 0) << text.text;
        EXPECT_LE(box.right(), sizes.width) << text.text;
        if (text.max_width > 0) {
            EXPECT_LE(width, text.max_width) << text.text << " outgrows its column";
        }
        // Text and panels share the layout's own coordinates, so they can be compared before any
        // scrolling. Everything from the top of the first panel to the bottom of the last is taken
        // to be on white, gaps included.
        const Color under = text.at.y >= layout.panels.front().y && text.at.y < layout.panels.back().bottom()
                                ? COLORS.WHITE
                                : COLORS.BACKGROUND;
        EXPECT_GE(contrast(text.color, under), 4.5) << text.text;
    }
    EXPECT_GE(contrast(RECORDS_CHART_COLOR, COLORS.WHITE), 4.5);
    EXPECT_GE(contrast(COLORS.BLACK, COLORS.WHITE), 4.5);
    EXPECT_GE(RECORDS_LINE_WIDTH, 4);
    EXPECT_GE(RECORDS_AXIS_WIDTH, 4);

    ui->draw_records(layout, 0);
    // Layout positions count from the top of the scrolling band. At scroll 0, adding band_top
    // turns them into screen rows.
    const int dy = layout.band_top;
    // Halfway between the first two dots, the line is drawn at least 4 px thick.
    const Point a = layout.dots.at(0);
    const Point b = layout.dots.at(1);
    const int mid = (a.x + b.x) / 2;
    // The window reaches 12 pixels past both dots, so it holds the line whichever way it slopes.
    // Measured straight down, a sloping line is at least as thick as its width, so 4 is a fair
    // lower limit.
    EXPECT_GE(thickest_run(screen.get(), mid, RECORDS_CHART_COLOR, std::min(a.y, b.y) + dy - 12,
                           std::max(a.y, b.y) + dy + 12),
              4);
    const Rect axis = layout.axes.at(0);
    EXPECT_GE(thickest_run(screen.get(), axis.x + axis.w / 2, COLORS.BLACK, axis.y + dy - 2, axis.bottom() + dy + 2),
              4);

    // Scrolled to the end, the last session's line is inside the band and
    // nothing of the content shows above it.
    const int most = records_max_scroll(layout);
    // If the content fitted without scrolling, the checks below would show nothing about the end
    // position, so the test stops here.
    ASSERT_GT(most, 0);
    // Assigning a new surface frees the old one, which the renderer still points to, so set_screen
    // has to follow before anything is drawn.
    screen = blank_screen(sizes.width, sizes.height);
    ui->set_screen(screen.get());
    ui->draw_records(layout, most);
    const RecordsText& last = layout.texts.back();
    // A text's screen row is its layout row minus the scroll plus band_top: row 1500 at scroll 900
    // with the band at 90 lands on 690. Adding the font's height gives its lower edge.
    EXPECT_LE(last.at.y - most + layout.band_top + TTF_FontHeight(ui->small()), layout.band_bottom);
    EXPECT_FALSE(ink_box(screen.get(), RECORDS_CHART_COLOR, {0, 0, sizes.width, layout.band_top}).has_value());
    EXPECT_FALSE(ink_box(screen.get(), RECORDS_CHART_COLOR,
                         {0, layout.band_bottom, sizes.width, sizes.height - layout.band_bottom})
                     .has_value());
}

// The four sessions cover the edge cases: a gap of empty weeks, a week with a single 20-second
// game, a session without answers, and two sessions in the same week.
TEST_P(Screens, RecordsSayWhatTheyCountAndKeepTheWeeklyChartWhole)
{
    using namespace std::chrono;
    LogReading reading;
    reading.malformed_rows = 2;
    const auto add = [&](LocalSeconds start, long long seconds, long long correct, long long wrong) {
        reading.sessions.push_back(
            {"stopped", start, start + std::chrono::seconds{seconds}, seconds, 0, correct, wrong, correct, nullptr});
    };
    add(local_days{year{2026} / 11 / 2} + hours{10}, 600, 5, 1);
    add(local_days{year{2026} / 11 / 30} + hours{10}, 20, 1, 0); // a week of one short game
    add(local_days{year{2026} / 12 / 14} + hours{9}, 300, 0, 0); // no answers: not charted
    add(local_days{year{2026} / 12 / 15} + hours{9}, 900, 10, 2);
    const RecordsSummary summary = summarize_records(reading, local_days{year{2026} / 12 / 15} + hours{12});
    const RecordsLayout layout = layout_records(summary, ui->records_metrics());
    // Returns the first text that matches exactly, or null. The pointer leads into layout.texts,
    // so it holds only while the layout is left alone.
    const auto find = [&](const std::string& text) {
        const auto at = std::find_if(layout.texts.begin(), layout.texts.end(),
                                     [&](const RecordsText& t) { return t.text == text; });
        return at == layout.texts.end() ? nullptr : &*at;
    };

    // The skipped lines are a small grey note for the carer, not a main figure.
    ASSERT_GE(layout.texts.size(), 3U);
    EXPECT_EQ(layout.texts[2].text, "읽을 수 없는 줄 2개는 뺐습니다.");
    EXPECT_FALSE(layout.texts[2].medium);
    EXPECT_EQ(layout.texts[2].color, COLORS.DARK_GRAY);
    // The overview has two lines, which is why the note about skipped rows stands at index 2, and
    // it must not become a third.
    EXPECT_EQ(records_overview(summary).size(), 2U);

    EXPECT_NE(find("정답률 (답을 고른 최근 게임 30번까지)"), nullptr) << "the title says what is charted";
    // The first and the last charted day stand under the chart's axis.
    const Rect axis = layout.axes.at(0);
    for (const char* day : {"11/2", "12/15"}) {
        const RecordsText* label = find(day);
        ASSERT_NE(label, nullptr) << day;
        EXPECT_GE(label->at.y, axis.bottom()) << day;
        // One pixel of slack on the left allows for rounding in the label's position.
        EXPECT_GE(label->at.x, axis.x - 1) << day;
        EXPECT_LE(label->at.x, axis.right()) << day;
    }

    // Minutes agree with the session rows: a week of one 20-second game is
    // "1분 미만" with a sliver of a bar, an empty week "0분" with none.
    const auto count = [&](const std::string& text) {
        return std::count_if(layout.texts.begin(), layout.texts.end(),
                             [&](const RecordsText& t) { return t.text == text; });
    };
    EXPECT_EQ(count("1분 미만"), 2) << "the short game's row and its week";
    // Four sessions make three bars because 14 and 15 December fall in the same week. The session
    // without answers still counts as practice time, though it is left out of the accuracy chart.
    EXPECT_EQ(layout.bars.size(), 3U) << "one bar per week with practice, the short one included";
    EXPECT_NE(find("0분"), nullptr);

    // On the first screen the weekly chart is whole or starts below the fold.
    const Rect weeks = layout.panels.at(1);
    // The fold is the height of the visible band, in layout coordinates at scroll 0. A panel that
    // starts above it and ends below it would be cut in two on the first screen.
    const int fold = layout.band_bottom - layout.band_top;
    EXPECT_TRUE(weeks.bottom() <= fold || weeks.y >= fold) << weeks.y << "-" << weeks.bottom() << " against " << fold;
    if (weeks.y >= fold) {
        // The room it leaves above the fold says there is more below.
        const RecordsText* cue = find("아래로 내리면 주마다 연습한 시간과 최근 게임이 나옵니다.");
        ASSERT_NE(cue, nullptr);
        EXPECT_GE(cue->at.y, layout.panels.at(0).bottom());
        EXPECT_LE(cue->at.y + TTF_FontHeight(ui->small()), fold);
    }
}

// Reads single pixels across the edges of the box to fix its place and border, then checks each
// column's text and that the columns keep apart.
TEST_P(Screens, TopBarHasItsBoxAndThreeColumns)
{
    const int w = sizes.width;
    ui->draw_top_bar({"단계 3", "문항 2 / 6"}, std::string("○ 자리에 들어갈 낱말을 골라 주세요."),
                     UIRenderer::Lines{"점수 1"});
    // Row 64 is halfway down the box, which runs from 16 to 111. Columns 20 and 21 are border and
    // 22 is white, so the border is exactly two pixels wide.
    EXPECT_EQ(pixel_at(screen.get(), 20, 64), COLORS.PANEL_BORDER);
    EXPECT_EQ(pixel_at(screen.get(), 21, 64), COLORS.PANEL_BORDER);
    EXPECT_EQ(pixel_at(screen.get(), 22, 64), COLORS.WHITE);
    EXPECT_EQ(pixel_at(screen.get(), 19, 64), COLORS.BACKGROUND);
    EXPECT_EQ(pixel_at(screen.get(), w / 2, 16 + 95), COLORS.PANEL_BORDER);
    EXPECT_EQ(pixel_at(screen.get(), w / 2, 16 + 96), COLORS.BACKGROUND);
    // The side lines step by the small font's line size (40 px at 1440 x 900, 33 px
    // at the smaller window), so the second line starts where the first ends.
    const int second_top = GetParam() ? 63 : 70;
    expect_text(ui->small(), "단계 3", COLORS.BLACK, Anchor::topleft, {40, 30});
    expect_text(ui->small(), "문항 2 / 6", COLORS.BLACK, Anchor::topleft, {40, second_top});
    expect_text(ui->medium(), "○ 자리에 들어갈 낱말을 골라 주세요.", COLORS.HEADER, Anchor::center, {w / 2, 54});
    expect_text(ui->small(), "점수 1", COLORS.BLACK, Anchor::topright, {w - 40, 30});
    const Rect first = expected_rect(ui->small(), "단계 3", Anchor::topleft, {40, 30});
    const Rect second = expected_rect(ui->small(), "문항 2 / 6", Anchor::topleft, {40, second_top});
    const Rect centre = expected_rect(ui->medium(), "○ 자리에 들어갈 낱말을 골라 주세요.", Anchor::center, {w / 2, 54});
    EXPECT_LE(first.bottom(), second.y) << "the two left lines do not touch";
    EXPECT_LE(second.bottom(), 16 + 96) << "the second line stays inside the box";
    EXPECT_LE(second.right(), centre.x) << "the left column keeps clear of the centre line";
}

// An empty centre text and a missing right column must leave no ink behind.
TEST_P(Screens, TopBarLeavesOutEmptyParts)
{
    ui->draw_top_bar({"단계 1"}, std::string(), std::nullopt);
    EXPECT_FALSE(ink_box(screen.get(), COLORS.HEADER, {0, 0, sizes.width, 120}));
    // The left column is drawn in black too, so only the right half is searched.
    EXPECT_FALSE(ink_box(screen.get(), COLORS.BLACK, {sizes.width / 2, 0, sizes.width / 2, 120}));
}

// Steps across the frame one pixel at a time: background just outside, three pixels of border,
// then white. right() is the first column past the box, so the last border pixel is at right() -
// 1.
TEST_P(Screens, FeedbackBoxFramesItsText)
{
    const std::string text = texts.get_text("wrong");
    ui->draw_feedback(text, COLORS.ERROR);
    const Rect text_rect = expected_rect(ui->medium(), text, Anchor::center, {sizes.width / 2, sizes.height - 52});
    const Rect box = text_rect.inflate(36, 20);
    const int mid_y = box.center().y;
    EXPECT_EQ(pixel_at(screen.get(), box.x - 1, mid_y), COLORS.BACKGROUND);
    EXPECT_EQ(pixel_at(screen.get(), box.x, mid_y), COLORS.ERROR);
    EXPECT_EQ(pixel_at(screen.get(), box.x + 2, mid_y), COLORS.ERROR);
    EXPECT_EQ(pixel_at(screen.get(), box.x + 3, mid_y), COLORS.WHITE);
    EXPECT_EQ(pixel_at(screen.get(), box.right() - 1, mid_y), COLORS.ERROR);
    EXPECT_EQ(pixel_at(screen.get(), box.right(), mid_y), COLORS.BACKGROUND);
    EXPECT_EQ(pixel_at(screen.get(), box.center().x, box.y - 1), COLORS.BACKGROUND);
    EXPECT_EQ(pixel_at(screen.get(), box.center().x, box.y), COLORS.ERROR);
    expect_text(ui->medium(), text, COLORS.ERROR, Anchor::center, {sizes.width / 2, sizes.height - 52});
}

TEST_P(Screens, InHighContrastRightAndWrongDifferByAMarkAsWellAsByColour)
{
    // The same words in both colours: what tells them apart besides colour is
    // the shape of what is drawn in it.
    const auto shape = [&](Color color) {
        // Each call starts from a uniform black frame, so nothing of the previous drawing is left
        // in the shape.
        SDL_FillRect(screen.get(), nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
        ui->draw_feedback(texts.get_text("correct"), color);
        // The look is read on every call because the test switches it between calls; comparing
        // with the palette colour itself would find nothing in high contrast.
        const Color shown = shown_color(color, ui->colour_look());
        std::vector<bool> drawn;
        for (int y = 0; y < screen->h; ++y) {
            // One entry per pixel of the whole frame, so two shapes are equal only if they also
            // lie in the same place.
            for (int x = 0; x < screen->w; ++x) {
                drawn.push_back(pixel_at(screen.get(), x, y) == shown);
            }
        }
        return drawn;
    };
    EXPECT_TRUE(shape(COLORS.SUCCESS) == shape(COLORS.ERROR)) << "the standard look draws the words alone";
    ui->set_look(Look::high_contrast);
    const std::vector<bool> right = shape(COLORS.SUCCESS);
    const std::vector<bool> wrong = shape(COLORS.ERROR);
    EXPECT_TRUE(right != wrong) << "a tick and a cross";
    EXPECT_GT(std::count(right.begin(), right.end(), true), 0);
    // The longer text with its mark still lies inside the screen, with a margin.
    const Color ground = HIGH_CONTRAST_COLORS.BACKGROUND;
    // Clears away the last shape before measuring; its ink would otherwise widen the box found
    // below.
    SDL_FillRect(screen.get(), nullptr, SDL_MapRGB(screen->format, ground.r, ground.g, ground.b));
    ui->draw_feedback(texts.get_text("wrong"), COLORS.ERROR);
    const std::optional<Rect> drawn = ink_box(screen.get(), HIGH_CONTRAST_COLORS.ERROR, {0, 0, screen->w, screen->h});
    ASSERT_TRUE(drawn.has_value());
    EXPECT_GE(drawn->x, 16);
    EXPECT_LE(drawn->right(), screen->w - 16);
}

// White laid over a colour at the given alpha, in whole numbers rounded down. Alpha 0 leaves the
// colour as it is, 255 gives pure white, and black under alpha 215 becomes 215.
Color veiled(Color under, int alpha)
{
    const auto blend = [alpha](int c) { return static_cast<Uint8>((255 * alpha + c * (255 - alpha)) / 255); };
    return {blend(under.r), blend(under.g), blend(under.b)};
}

// One step per channel is allowed, because the blend on the surface may round differently from the
// whole-number formula in veiled.
void expect_near_color(Color actual, Color expected)
{
    EXPECT_NEAR(actual.r, expected.r, 1);
    EXPECT_NEAR(actual.g, expected.g, 1);
    EXPECT_NEAR(actual.b, expected.b, 1);
}

TEST_P(Screens, LevelCompleteShowsHeadingSummaryAndPrompt)
{
    const int mid_x = sizes.width / 2;
    const int mid_y = sizes.height / 2;
    ui->draw_level_complete({"이번 단계 점수 4 / 6"}, false);
    // A pixel near the corner lies clear of the centred texts, so it shows the veil over the plain
    // background.
    expect_near_color(pixel_at(screen.get(), 3, 3), veiled(COLORS.BACKGROUND, 215));
    expect_text(ui->large(), texts.get_text("complete"), COLORS.SUCCESS, Anchor::center, {mid_x, mid_y - 80});
    expect_text(ui->medium(), "이번 단계 점수 4 / 6", COLORS.BLACK, Anchor::center, {mid_x, mid_y - 20});
    expect_text(ui->small(), texts.get_text("next_level"), COLORS.DARK_GRAY, Anchor::center, {mid_x, mid_y + 110});
}

// Passes no summary and sets the last-level flag, which swaps the prompt from the next level's to
// the general start line.
TEST_P(Screens, LevelCompleteOfTheLastLevelAsksForAPress)
{
    ui->draw_level_complete({}, true);
    expect_text(ui->small(), texts.get_text("press_space"), COLORS.DARK_GRAY, Anchor::center,
                {sizes.width / 2, sizes.height / 2 + 110});
    // Summary lines are the black text on this screen, so no black anywhere means that none were
    // drawn.
    EXPECT_FALSE(ink_box(screen.get(), COLORS.BLACK, {0, 0, sizes.width, sizes.height})) << "no summary lines";
}

TEST_P(Screens, GameCompleteShowsTheTotals)
{
    const int mid_x = sizes.width / 2;
    const int mid_y = sizes.height / 2;
    ui->draw_game_complete({"전체 점수 100 / 120", "둘째 줄"});
    // The end screen's veil is denser than the one after a level, 225 against 215, and it is read
    // here in the opposite corner.
    expect_near_color(pixel_at(screen.get(), sizes.width - 3, sizes.height - 3), veiled(COLORS.BACKGROUND, 225));
    expect_text(ui->large(), texts.get_text("all_complete"), COLORS.SUCCESS, Anchor::center, {mid_x, mid_y - 70});
    expect_text(ui->medium(), "전체 점수 100 / 120", COLORS.BLACK, Anchor::center, {mid_x, mid_y - 10});
    // The second total stands 42 pixels under the first: mid_y - 10 and mid_y + 32.
    expect_text(ui->medium(), "둘째 줄", COLORS.BLACK, Anchor::center, {mid_x, mid_y + 32});
    expect_text(ui->small(), texts.get_text("menu"), COLORS.DARK_GRAY, Anchor::center, {mid_x, mid_y + 115});
}

TEST_P(Screens, GuideShowsItsLinesInTheBand)
{
    // The small font's line size (34 px: 40, 28 px: 33) and the bottom of the
    // heading (67 px: 78 high, 55 px: 64 high, centred at 54).
    const GuideMetrics expected = GetParam() ? GuideMetrics{33, 33, 86} : GuideMetrics{40, 40, 93};
    EXPECT_EQ(ui->guide_metrics().line_step, expected.line_step);
    EXPECT_EQ(ui->guide_metrics().line_height, expected.line_height);
    EXPECT_EQ(ui->guide_metrics().band_top, expected.band_top);

    ui->draw_license(0);
    expect_text(ui->large(), texts.get_text("license_title"), COLORS.BLACK, Anchor::center, {sizes.width / 2, 54});
    expect_text(ui->small(), "조각말 안내", COLORS.BLACK, Anchor::topleft, {42, 110});
    // This is the guide's twelfth line, blank ones included, so it lies 11 steps down: 110 + 11 *
    // 40 = 550, or 473 with a step of 33.
    expect_text(ui->small(), "- 시간 제한이 없습니다.", COLORS.BLACK, Anchor::topleft,
                {42, 110 + 11 * expected.line_step});
    expect_text(ui->small(), texts.get_text("press_esc"), COLORS.DARK_GRAY, Anchor::center,
                {sizes.width / 2, sizes.height - 26});

    // Scrolled, the first line shown starts below the heading, never in it.
    const SurfacePtr clean = blank_screen(sizes.width, sizes.height);
    ui->set_screen(clean.get());
    ui->draw_license(3);
    // A frame with nothing but the heading serves as a mask: where it shows plain background, the
    // scrolled guide must as well. Pixels of the heading itself are left out of the comparison.
    const SurfacePtr heading_only = blank_screen(sizes.width, sizes.height);
    draw_text(heading_only.get(), ui->large(), texts.get_text("license_title"), COLORS.BLACK, Anchor::center,
              {sizes.width / 2, 54});
    const auto background = pixel_at(heading_only.get(), 0, 0);
    for (int y = 0; y < expected.band_top; ++y) {
        for (int x = 0; x < sizes.width; ++x) {
            if (pixel_at(heading_only.get(), x, y) == background) {
                // ASSERT stops at the first stray pixel; EXPECT could print a failure for
                // thousands of them.
                ASSERT_EQ(pixel_at(clean.get(), x, y), background) << "guide ink in the heading at " << x << "," << y;
            }
        }
    }
    // The local surface is freed when this test returns, while the fixture's renderer lives a
    // little longer, so it gets the fixture's surface back.
    ui->set_screen(screen.get());
}

INSTANTIATE_TEST_SUITE_P(BothScreenSizes, Screens, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "At1024x728" : "At1440x900"; });

// Tests the positions as plain numbers, without fonts or surfaces: each entry is a line's index
// and the y at which it starts.
TEST(GuideLines, ScrollByWholeLinesWithinTheBand)
{
    using Shown = std::vector<std::pair<std::size_t, int>>;
    // Builds the expected list from a first line to the sixteenth, starting at 110. It assumes
    // that all of them fit above the lower limit.
    const auto lines_from = [](std::size_t first, int step) {
        Shown shown;
        for (std::size_t i = first; i < 16; ++i) {
            shown.emplace_back(i, 110 + step * static_cast<int>(i - first));
        }
        return shown;
    };
    const GuideMetrics at_900{40, 40, 93};
    const GuideMetrics at_740{33, 33, 86};
    EXPECT_EQ(license_line_positions(0, 900, at_900), lines_from(0, 40));
    // The last line ends at 110 + 16 * 33 = 638, above the limit of 740 - 60 = 680.
    EXPECT_EQ(license_line_positions(0, 740, at_740), lines_from(0, 33)) << "the whole text fits the smallest window";

    // Each step up hides one more line; the first shown always starts at 110.
    EXPECT_EQ(license_line_positions(1, 900, at_900), lines_from(1, 40));
    EXPECT_EQ(license_line_positions(15, 740, at_740), (Shown{{15, 110}}));
    EXPECT_TRUE(license_line_positions(16, 900, at_900).empty());
    // A huge scroll must come back empty rather than be multiplied first: two thousand million
    // times 40 does not fit in an int.
    EXPECT_TRUE(license_line_positions(2'000'000'000, 900, at_900).empty());
    EXPECT_TRUE(license_line_positions(-1'000, 900, at_900).empty());

    // Whole lines only: the last line shows only when its bottom is above H - 60.
    EXPECT_EQ(license_line_positions(-2, 900, at_900).size(), 16U) << "line 16 ends at 830";
    EXPECT_EQ(license_line_positions(-3, 900, at_900).size(), 15U) << "line 16 would end at 870, below 840";
    // A step shorter than a line would overprint: lines never come closer than their height.
    EXPECT_EQ(license_line_positions(0, 900, GuideMetrics{24, 40, 93}), lines_from(0, 40));
}

// The drawing operations are callable members that can be assigned on one renderer, which lets a
// test record calls instead of drawing.
TEST(Renderer, OperationsCanBeReplacedOnAnInstance)
{
    const ScreenSettings sizes = DEFAULT_SCREEN_SETTINGS;
    ASSERT_EQ(TTF_Init(), 0);
    const SurfacePtr screen = blank_screen(sizes.width, sizes.height);
    const LanguageManager texts;
    UIRenderer ui(screen.get(), texts, sizes);
    std::vector<std::string> calls;
    ui.draw_menu = [&calls] { calls.emplace_back("menu"); };
    ui.draw_feedback = [&calls](const std::string& text, Color) { calls.push_back("feedback " + text); };
    ui.draw_menu();
    ui.draw_feedback("맞았습니다.", COLORS.SUCCESS);
    EXPECT_EQ(calls, (std::vector<std::string>{"menu", "feedback 맞았습니다."}));
    // Had the real menu been drawn as well, its black title would be found here.
    EXPECT_FALSE(ink_box(screen.get(), COLORS.BLACK, {0, 0, sizes.width, sizes.height}));
    ui.draw_license(0); // the others still draw
    EXPECT_TRUE(ink_box(screen.get(), COLORS.BLACK, {0, 0, sizes.width, sizes.height}));
}

} // namespace

namespace {

// Compares whole rows, with any padding at their ends, so both surfaces should be made the same
// way; equal pitch is required for that. The size is widened before multiplying so that it is not
// worked out in int.
bool same_pixels(SDL_Surface* a, SDL_Surface* b)
{
    return a->h == b->h && a->pitch == b->pitch &&
           SDL_memcmp(a->pixels, b->pixels, static_cast<std::size_t>(a->pitch) * a->h) == 0;
}

// The renderer may reuse a blended veil, and the result must match draw_veil byte for byte,
// whether the frame's content was announced or not.
TEST(Veil, KeptVeilMatchesAFreshBlend)
{
    const ScreenSettings sizes = DEFAULT_SCREEN_SETTINGS;
    ASSERT_EQ(TTF_Init(), 0);
    const LanguageManager texts;
    const SurfacePtr screen = blank_screen(sizes.width, sizes.height);
    const SurfacePtr fresh = blank_screen(sizes.width, sizes.height);
    UIRenderer ui(screen.get(), texts, sizes);
    draw_veil(fresh.get(), sizes.width, sizes.height, 215);

    // Tells the renderer that the frame is one plain colour. This has to be true of the surface at
    // the moment of the call, as it is for a blank screen.
    ui.frame_holds_only(COLORS.BACKGROUND);
    ui.draw_cached_veil(215); // blends once and keeps the result
    EXPECT_TRUE(same_pixels(screen.get(), fresh.get()));

    for (const bool told : {true, false}) {
        // Both rounds start from the plain background again; a veil drawn over the previous one
        // would come out lighter than the reference.
        SDL_FillRect(screen.get(), nullptr, SDL_MapRGB(screen->format, 250, 250, 246));
        if (told) {
            ui.frame_holds_only(COLORS.BACKGROUND);
        }
        // In the second round nothing was announced for the repainted frame, and the pixels must
        // still come out the same.
        ui.draw_cached_veil(215);
        EXPECT_TRUE(same_pixels(screen.get(), fresh.get())) << (told ? "told" : "looked");
    }

    // Anything else on the frame is blended as it stands.
    const SurfacePtr busy = blank_screen(sizes.width, sizes.height);
    const SurfacePtr busy_fresh = blank_screen(sizes.width, sizes.height);
    // Both surfaces get the same red square, so any difference afterwards comes from the veil
    // alone. Pasting the kept veil here would wipe the square out.
    for (SDL_Surface* s : {busy.get(), busy_fresh.get()}) {
        SDL_Rect spot{100, 100, 50, 50};
        SDL_FillRect(s, &spot, SDL_MapRGB(s->format, 200, 0, 0));
    }
    ui.set_screen(busy.get());
    ui.draw_cached_veil(215);
    draw_veil(busy_fresh.get(), sizes.width, sizes.height, 215);
    EXPECT_TRUE(same_pixels(busy.get(), busy_fresh.get()));
}

} // namespace
