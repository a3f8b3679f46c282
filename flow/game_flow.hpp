#pragma once

#include "base/constants.hpp"
#include "base/geometry.hpp"
#include "content/language.hpp"
#include "content/level_provider.hpp"
#include "flow/action.hpp"
#include "flow/board_layout.hpp"
#include "flow/records_view.hpp"
#include "flow/review_book.hpp"
#include "flow/settings.hpp"
#include "log/shared_session_logger.hpp"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the flow needs to know of the screen it is shown on: sizes that come
// from the fonts, which plain code cannot measure.
class ScreenMeasures {
public:
    ScreenMeasures() = default;
    virtual ~ScreenMeasures() = default;
    ScreenMeasures(const ScreenMeasures&) = delete;
    ScreenMeasures& operator=(const ScreenMeasures&) = delete;
    ScreenMeasures(ScreenMeasures&&) = delete;
    ScreenMeasures& operator=(ScreenMeasures&&) = delete;

    // The question's board, prompt and option buttons.
    [[nodiscard]] virtual BoardLayout board_layout(int option_count, int prompt_lines) const = 0;
    // The guide's furthest scroll, in lines, and how many lines a page turn moves.
    [[nodiscard]] virtual int guide_max_scroll() const = 0;
    [[nodiscard]] virtual int guide_page_lines() const = 0;
    // How far a finger moves for one line of the guide.
    [[nodiscard]] virtual int guide_line_step() const = 0;
    [[nodiscard]] virtual RecordsLayout records_layout(const RecordsSummary& summary) const = 0;
};

// Answers given: the one count the screens, the summaries and the log's row read.
struct AnswerCount {
    // First tries: the score counts them alone.
    int right = 0;
    int answered = 0;
    // Questions whose answer was shown after a second wrong try.
    int shown = 0;

    [[nodiscard]] int wrong() const { return answered - right; }
    friend bool operator==(const AnswerCount&, const AnswerCount&) = default;
};

// Everything the screens show of the game, read-only to all but the flow.
struct FlowState {
    GameState state = GameState::MENU;
    int feedback_timer = 0;
    std::string feedback_text;
    Color feedback_color = COLORS.SUCCESS;
    int keyboard_focus_index = 0;
    std::vector<std::string> summary_lines;
    int license_scroll_offset = 0;
    // The records screen, read from the log each time it opens.
    std::optional<RecordsLayout> records_layout;
    int records_scroll_offset = 0;
    GameSettings settings;
    // The settings screen's focus: a row, or setting_row_count() for its way back.
    int settings_focus = 0;
    AnswerCount game_answers;
    AnswerCount level_answers;
    // With "try again" on, for the question on show: the options tried wrong
    // (they cannot be chosen again), whether the feedback on show leads back to
    // the same question, and whether its answer is shown after two wrong tries.
    std::vector<int> ruled_out;
    bool retrying = false;
    bool answer_shown = false;
    // With "missed words come back" on: the words the player still misses and
    // the sessions' comebacks (kept between sessions), the level's own
    // questions answered wrong (they come back after its sixth), the answers
    // to this level's comebacks, and the level a session's warm-up leads to.
    ReviewBook review;
    std::vector<Trial> level_missed;
    AnswerCount level_comebacks;
    std::optional<int> level_after_warm_up;
    // With "many sentences" on: the large bank's sentences this player met,
    // kept between sessions.
    SentenceHistory sentence_history;
    // With a weekly goal: this week's practice against it, for the menu; empty without one.
    std::string week_line;
    // The people who play here, once the game offers players (the desktop):
    // the settings then have the row "사람", and the menu the names.
    PlayerBook players;
    bool players_offered = false;
    // The players' screen: the focus among its items, and whether "빼기"
    // waits for its second press.
    int players_focus = 0;
    bool removal_asked = false;
    // The name screen: for a new player (UNNAMED_PLAYER) or the one renamed,
    // the name so far, the syllable an input method is still composing, the
    // screen to go back to, and why the name was not taken (a text key).
    std::optional<int> naming;
    std::string name_draft;
    std::string name_composing;
    GameState naming_from = GameState::MENU;
    std::string name_problem;
    bool study_phase = false;
    std::vector<StudyScreen> study_screens;
    int study_index = 0;
    bool session_active = false;
    // Laid out with each question.
    std::vector<Rect> option_rects;
    std::optional<Rect> board_rect;
    std::optional<Rect> prompt_rect;

    [[nodiscard]] bool is_ruled_out(int option) const
    {
        return std::find(ruled_out.begin(), ruled_out.end(), option) != ruled_out.end();
    }
    // The settings screen's rows: the toggles, the weekly goal, and "사람" where players are offered.
    [[nodiscard]] int setting_row_count() const { return static_cast<int>(SETTING_ROWS) + (players_offered ? 1 : 0); }
    [[nodiscard]] int total_score() const { return game_answers.right; }
    [[nodiscard]] int total_trials() const { return game_answers.answered; }
    [[nodiscard]] bool level_study_active() const
    {
        return !study_screens.empty() && study_index < static_cast<int>(study_screens.size());
    }
    // A question waits for its answer (no study material before it).
    [[nodiscard]] bool answering() const
    {
        return state == GameState::PLAYING && !study_phase && !level_study_active();
    }
};

// The settings screen's rows as shown: the settings' own, then the player's row where players are offered.
[[nodiscard]] std::vector<SettingLine> settings_screen_lines(const FlowState& view, const LanguageManager& texts);
// A player's name as the screens show it ("이름 없음" for the unnamed one).
[[nodiscard]] std::string shown_player_name(const PlayerBook& book, int id, const LanguageManager& texts);

// The game's states and what moves between them. Every input arrives as an
// action through apply(); the screens draw from view().
class GameFlow {
public:
    GameFlow(std::unique_ptr<LevelProvider> levels, SessionLogger logger, const ScreenMeasures& measures,
             int feedback_frames);

    void apply(const Action& action);

    [[nodiscard]] const FlowState& view() const { return current; }
    [[nodiscard]] const LevelProvider& levels() const { return *level_manager; }
    // The provider's level and question, with the score this flow counted.
    [[nodiscard]] LevelInfo level_info() const;
    [[nodiscard]] const Trial* current_trial() const { return level_manager->get_current_trial(); }
    [[nodiscard]] const LanguageManager& texts() const { return language_manager; }
    [[nodiscard]] int feedback_frames() const { return feedback_length; }
    // What the log holds now, with the comebacks kept beside it: the records'
    // one reading, for the screen and the page alike.
    [[nodiscard]] RecordsSummary records_summary() const;

    // The log itself (its journals, the page's closing, reading it): what the
    // log does is not the game's state.
    [[nodiscard]] SessionLogger& session_logger() { return logger; }
    [[nodiscard]] const SessionLogger& session_logger() const { return logger; }

private:
    void _start_new_game();
    void start_level(int level_index);
    void _prepare_trial();
    // The board, prompt and option buttons for the question on show.
    void _layout(int option_count);
    void _handle_choice(int option_index);
    void confirm();
    void _go_next_level();
    void back_to_menu();
    void _advance_after_feedback();
    void tick();
    void scroll(int steps);
    void scroll_pages(int pages);
    void scroll_records_by(long long pixels);
    void scroll_guide_by(long long lines);
    void grab(int y);
    void drag_to(int y);
    void release();
    void open_guide();
    void open_records();
    void open_settings();
    void toggle_setting(int index);
    // Players: the log, journals and records from now on are this player's.
    void switch_player(int id, bool recover_journals = true);
    void use_players(const PlayerBook& book);
    void settle_other_players_journals();
    void choose_player(int id);
    void open_players();
    void focus_on_chosen_player();
    void start_naming(int id);
    void type_text(const std::string& text);
    void erase_letter();
    void confirm_name();
    void remove_player(int id);
    // Back from the players' screen or the name screen to where it was opened.
    bool back_from_players();
    // Reads this week's minutes from the log again (only with a weekly goal).
    void refresh_week_line();
    // True when this call opened the session.
    bool _ensure_session_started();
    // What an answer changes in the missed words and the session's comebacks.
    void note_for_review(const Trial& trial, bool right);
    // After the level's own questions: those missed come back; false when none do.
    bool bring_back_missed();
    [[nodiscard]] std::vector<std::string> level_summary() const;
    void _finish_session(std::string_view status);
    void _set_feedback(std::string_view message_key, Color color, int frames = 0);
    // After a first wrong try with "try again" on: the same question, the option ruled out.
    void retry_question();
    // The keyboard's move among the options still open to a choice.
    [[nodiscard]] int option_after_move(Direction direction) const;
    [[nodiscard]] bool on_scrolling_screen() const;

    struct PointerDrag {
        int start_y = 0;
        int start_offset = 0;
        bool scrolling = false;
    };

    std::unique_ptr<LevelProvider> level_manager;
    SessionLogger logger;
    // Whose log the logger writes.
    int logger_player = UNNAMED_PLAYER;
    LanguageManager language_manager;
    const ScreenMeasures& measures;
    int feedback_length;
    FlowState current;
    std::optional<PointerDrag> drag;
};
