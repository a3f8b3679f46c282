/*
 * Runs the game as a state machine: an Action enters through apply, which hands it to a method
 * that checks the state and changes `current`. A question goes from _prepare_trial to
 * _handle_choice, then waits in feedback until tick leads to a retry, the next trial or the
 * level's end. The log session opens with the first level started and is closed by
 * _finish_session, whether the game was completed or left. Switching players replaces the logger,
 * so it is kept away from open sessions.
 */
#include "flow/game_flow.hpp"

#include "base/utf8.hpp"
#include "log/session_records.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <utility>

namespace {

// Pages turned with PageUp and PageDown on the records, in scroll steps.
constexpr int RECORDS_PAGE_STEPS = 6;
// Hands that shake move a little during a tap: only a longer move scrolls.
constexpr int DRAG_SLOP = 24;

// Counts line ends and adds one: "a\nb" is 2 lines and an empty text is 1.
int line_count(const std::string& text)
{
    return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// Merges the lambdas into one callable with all their call operators, so std::visit picks the
// handler by the action's type. A new alternative in Action without a handler here fails to
// compile.
template <class... Handlers> struct overloaded : Handlers... {
    using Handlers::operator()...;
};
// Spelt out for the browser build's compiler, which does not deduce it for an aggregate.
template <class... Handlers> overloaded(Handlers...) -> overloaded<Handlers...>;

} // namespace

GameFlow::GameFlow(std::unique_ptr<LevelProvider> levels, SessionLogger session_log, const ScreenMeasures& screen,
                   int feedback_frames)
    : level_manager(std::move(levels)), logger(std::move(session_log)), measures(screen),
      feedback_length(feedback_frames)
{
    // The methods below use the provider without a null check, so a missing one is refused here,
    // before a game can start.
    if (!level_manager) {
        throw std::invalid_argument("the game needs a level provider");
    }
}

void GameFlow::apply(const Action& action)
{
    std::visit(
        overloaded{
            [this](const action::Start&) { _start_new_game(); },
            [this](const action::PlayLevel& play) { start_level(play.level_index); },
            [this](const action::Answer& chosen) { _handle_choice(chosen.option); },
            [this](const action::MoveFocus& move) {
                if (current.answering()) {
                    current.keyboard_focus_index = option_after_move(move.direction);
                } else if (current.state == GameState::SETTINGS) {
                    // One column: the toggles, then the way back.
                    const int step = move.direction == Direction::up ? -1 : move.direction == Direction::down ? 1 : 0;
                    // The upper bound is the row count itself, not one less: with 4 rows the focus
                    // runs from 0 to 4, and confirm takes 4 as the way back.
                    current.settings_focus = std::clamp(current.settings_focus + step, 0, current.setting_row_count());
                }
            },
            [this](const action::Confirm&) { confirm(); },
            [this](const action::NextLevel&) {
                if (current.state == GameState::LEVEL_COMPLETE) {
                    _go_next_level();
                }
            },
            [this](const action::Back&) {
                // The name and players' screens step back to the screen before them. Only when
                // neither is open does Back go to the menu and end a session.
                if (!back_from_players()) {
                    back_to_menu();
                }
            },
            [this](const action::Scroll& by) { scroll(by.steps); },
            [this](const action::ScrollPages& by) { scroll_pages(by.pages); },
            [this](const action::Grab& at) { grab(at.y); },
            [this](const action::DragTo& at) { drag_to(at.y); },
            [this](const action::Release&) { release(); },
            [this](const action::OpenGuide&) { open_guide(); },
            [this](const action::OpenRecords&) { open_records(); },
            [this](const action::Tick&) { tick(); },
            [this](const action::Close&) { _finish_session("stopped"); },
            [](const action::ToggleFullScreen&) {},
            [this](const action::OpenSettings&) { open_settings(); },
            [this](const action::ToggleSetting& which) { toggle_setting(which.index); },
            [this](const action::UseSettings& kept) {
                // The weekly goal is part of the settings, so the menu's line has to be worked out
                // again once they are replaced.
                current.settings = kept.settings;
                refresh_week_line();
            },
            [this](const action::LogChanged&) { refresh_week_line(); },
            [this](const action::UseReviewBook& kept) { current.review = kept.book; },
            [this](const action::UseSentenceHistory& kept) { current.sentence_history = kept.history; },
            [this](const action::UsePlayers& kept) {
                use_players(kept.book);
                if (kept.settle_their_journals) {
                    settle_other_players_journals();
                }
            },
            [this](const action::OpenPlayers&) { open_players(); },
            [this](const action::ChoosePlayer& chosen) { choose_player(chosen.id); },
            [this](const action::FocusItem& item) {
                const int items = static_cast<int>(players_screen_items(current.players).size());
                if (current.state == GameState::PLAYERS && item.index >= 0 && item.index < items) {
                    current.players_focus = item.index;
                    // Moving the focus withdraws a removal that was asked about but not yet
                    // confirmed.
                    current.removal_asked = false;
                }
            },
            [this](const action::StartNaming& naming) { start_naming(naming.id); },
            [this](const action::TypeText& typed) { type_text(typed.text); },
            [this](const action::ComposeText& composing) {
                if (current.state == GameState::NAME_ENTRY) {
                    // An input method's syllable in the making is one or two letters.
                    current.name_composing =
                        code_point_count(composing.text) <= LONGEST_NAME_LETTERS ? composing.text : std::string();
                }
            },
            [this](const action::EraseLetter&) { erase_letter(); },
            [this](const action::PickLabel& label) {
                if (current.state == GameState::NAME_ENTRY && label.index >= 0 &&
                    label.index < static_cast<int>(NAME_LABELS.size())) {
                    current.name_draft = NAME_LABELS[static_cast<std::size_t>(label.index)];
                    current.name_composing.clear();
                    current.name_problem.clear();
                }
            },
            [this](const action::ConfirmName& name) {
                // The page's field holds the whole name, so the draft is emptied first and
                // refilled through type_text, which applies the same letter rules as typing.
                // Without `typed`, the draft stands as it is.
                if (name.typed && current.state == GameState::NAME_ENTRY) {
                    current.name_draft.clear();
                    type_text(*name.typed);
                }
                confirm_name();
            },
            [this](const action::RemovePlayer& which) { remove_player(which.id); },
        },
        action);
}

LevelInfo GameFlow::level_info() const
{
    LevelInfo info = level_manager->get_level_info();
    // A warm-up's answers are comebacks, not a level's: its top bar counts those
    // right so far (it said 0 after right answers).
    info.score = info.warm_up ? current.level_comebacks.right : current.level_answers.right;
    return info;
}

// ---------------------------------------------------------------------------
// Playing

void GameFlow::_start_new_game()
{
    // The game's totals are cleared here and not in start_level, which also runs between the
    // levels of one game. The menu check keeps a game under way from losing its counts.
    if (current.state != GameState::MENU) {
        return;
    }
    current.game_answers = {};
    current.summary_lines.clear();
    current.feedback_text.clear();
    current.feedback_timer = 0;
    start_level(0);
}

void GameFlow::start_level(int level_index)
{
    // True just when this call opened the session. The provider's begin_game and the warm-up
    // depend on it, so later levels of the same session neither begin a new game nor repeat the
    // warm-up.
    const bool session_opened = _ensure_session_started();
    if (session_opened) {
        level_manager->begin_game({current.settings.wide_bank, current.sentence_history});
    }
    // The counts of a level start from zero, while game_answers runs on across the levels of the
    // game.
    current.level_answers = {};
    current.level_comebacks = {};
    current.level_missed.clear();
    current.level_after_warm_up.reset();
    // The words still missed open the session, before its first level.
    if (session_opened && current.settings.review_missed && level_manager->start_warm_up(current.review.warm_up())) {
        // The requested level is set aside while the warm-up plays. _advance_after_feedback then
        // calls start_level again with it; the session is open by that time, so this branch is
        // passed over and the level begins.
        current.level_after_warm_up = level_index;
        current.study_screens.clear();
        current.study_index = 0;
        _prepare_trial();
        return;
    }
    level_manager->start_level(level_index);
    current.study_screens = level_manager->study_screens();
    current.study_index = 0;
    _prepare_trial();
}

void GameFlow::_prepare_trial()
{
    const Trial* trial = level_manager->current_trial();
    // A sentence is noted when it is shown, not when it is answered, so leaving the question still
    // counts it as met. A key of 0 is not noted.
    if (trial && trial->sentence_key != 0) {
        current.sentence_history.note(trial->sentence_key);
    }
    _layout(trial ? static_cast<int>(trial->options.size()) : 0);
    current.keyboard_focus_index = 0;
    current.ruled_out.clear();
    current.retrying = false;
    current.answer_shown = false;
    // A trial with study text opens on that text; confirm has to clear this flag before it passes
    // on an answer.
    current.study_phase = trial && !trial->study_text.empty();
    current.state = GameState::PLAYING;
}

void GameFlow::retry_question()
{
    // ruled_out is kept, unlike in _prepare_trial: it blocks the wrong option and tells
    // _handle_choice that the next answer is a second try.
    current.retrying = false;
    current.state = GameState::PLAYING;
    // The ring goes to the first option still open, so Enter chooses something.
    for (int option = 0; option < static_cast<int>(current.option_rects.size()); ++option) {
        if (!current.is_ruled_out(option)) {
            current.keyboard_focus_index = option;
            break;
        }
    }
}

int GameFlow::option_after_move(Direction direction) const
{
    // Past a ruled-out option to the next open one the same way; none: the ring stays.
    int at = current.keyboard_focus_index;
    // The step count is bounded by the number of options, so the search ends whatever their
    // arrangement. In a 2x2 grid with option 1 ruled out, right from 0 reaches 1, right from 1
    // stays at 1, and the ring remains on 0.
    for (std::size_t step = 0; step < current.option_rects.size(); ++step) {
        const int next = move_focus(current.option_rects, at, direction);
        if (next == at) {
            break;
        }
        if (!current.is_ruled_out(next)) {
            return next;
        }
        at = next;
    }
    return current.keyboard_focus_index;
}

void GameFlow::_layout(int option_count)
{
    const Trial* trial = level_manager->current_trial();
    // Without a trial or a prompt the board is laid out for one line, so the layout has a usable
    // line count at all times.
    const int prompt_lines = trial && !trial->prompt.empty() ? line_count(trial->prompt) : 1;
    BoardLayout layout = measures.board_layout(option_count, prompt_lines);
    current.board_rect = layout.board_rect;
    current.prompt_rect = layout.prompt_rect;
    current.option_rects = std::move(layout.option_rects);
}

void GameFlow::_handle_choice(int option_index)
{
    // Answers given outside an open question are dropped, such as a second press while feedback
    // shows. So are indexes beyond the options laid out and options already ruled out.
    if (!current.answering() || option_index < 0 || option_index >= static_cast<int>(current.option_rects.size()) ||
        current.is_ruled_out(option_index)) {
        return;
    }
    // The ring then marks what was chosen, whichever way it was chosen.
    current.keyboard_focus_index = option_index;
    // _prepare_trial empties ruled_out and a wrong answer fills it, so during a question a filled
    // list means that the first try has failed.
    const bool second_try = !current.ruled_out.empty();
    bool correct = false;
    if (second_try) {
        // Only first tries count towards the score, the provider's included.
        const Trial* trial = level_manager->current_trial();
        correct = trial != nullptr && option_index == trial->correct_index;
    } else {
        // The provider hears of a question once, on its first try; a second try is compared with
        // the trial directly above.
        correct = level_manager->check_answer(option_index);
    }
    const Trial* trial = level_manager->current_trial();
    const bool comeback = trial != nullptr && trial->comeback;
    // A comeback is an answer of the game, not of the level's own six.
    for (AnswerCount* count : {&current.game_answers, comeback ? &current.level_comebacks : &current.level_answers}) {
        // Wrong then right gives answered 1, right 0, shown 0. Wrong twice gives answered 1, right
        // 0, shown 1. The second try never adds to `answered` or `right`, so `right` cannot exceed
        // `answered`.
        count->answered += second_try ? 0 : 1;
        count->right += correct && !second_try ? 1 : 0;
        count->shown += !correct && second_try ? 1 : 0;
    }
    // First tries alone reach the review book: a word found on the second try stays noted as
    // missed.
    if (current.settings.review_missed && trial != nullptr && !second_try) {
        note_for_review(*trial, correct);
    }
    // The row carries the game's count as it stands after every answer: every
    // wrong try is a wrong action, every answer shown a hint.
    logger.set_metric("correct_actions", current.game_answers.right);
    logger.set_metric("wrong_actions", current.game_answers.wrong() + current.game_answers.shown);
    if (current.settings.try_again) {
        logger.set_metric("hints_used", current.game_answers.shown);
    }
    logger.set_metric("score", current.game_answers.right);
    logger.note_answer();
    if (correct) {
        _set_feedback("correct", COLORS.SUCCESS);
    } else if (second_try) {
        // Shown plainly, and for longer: the whole word in the sentence, the right option marked.
        current.ruled_out.push_back(option_index);
        current.answer_shown = true;
        _set_feedback("answer_shown", COLORS.ERROR, 2 * feedback_length);
    } else if (current.settings.try_again) {
        current.ruled_out.push_back(option_index);
        // tick reads this flag when the feedback runs out and reopens the same question instead of
        // moving on.
        current.retrying = true;
        _set_feedback("try_again_prompt", COLORS.ERROR);
    } else {
        _set_feedback("wrong", COLORS.ERROR);
    }
    // Right or wrong, the flow now waits for tick; the next question is not prepared here, so the
    // feedback still shows over the answered one.
    current.state = GameState::FEEDBACK;
}

void GameFlow::note_for_review(const Trial& trial, bool right)
{
    // Comebacks are tallied under the session's start time, and skipped when the logger has none.
    // They are not queued in level_missed, so a comeback missed again does not return once more in
    // the same level.
    if (trial.comeback) {
        if (const std::optional<LocalSeconds> started = logger.session_start()) {
            ReviewTally& tally = current.review.tally_of(*started);
            ++tally.came_back;
            tally.right_again += right ? 1 : 0;
        }
    } else if (!right) {
        current.level_missed.push_back(trial);
    }
    // A right answer ends here; what follows is for missed words and would put the word back on
    // the list.
    if (right) {
        current.review.note_right(trial.answer);
        return;
    }
    // A word missed again in the warm-up keeps the level it was first missed at.
    int level = level_manager->current_level();
    if (current.level_after_warm_up) {
        for (const MissedWord& kept : current.review.missed) {
            level = kept.word == trial.answer ? kept.level : level;
        }
    }
    current.review.note_missed(trial.answer, level);
}

bool GameFlow::bring_back_missed()
{
    // False tells the caller that the round is really over. During a warm-up it is false too, so a
    // word missed there waits for a later session rather than coming straight back.
    if (current.level_missed.empty() || current.level_after_warm_up) {
        return false;
    }
    // The exchange empties the list as it hands it over. When the returned questions run out, the
    // list is still empty and the level can end.
    level_manager->bring_back(std::exchange(current.level_missed, {}));
    return true;
}

std::vector<std::string> GameFlow::level_summary() const
{
    const LevelInfo info = level_info();
    // Comebacks are taken out of the total so that the score is set against the level's own
    // questions: 8 in total with 2 comebacks answered gives a score out of 6.
    const int own_questions = info.total_questions - current.level_comebacks.answered;
    std::vector<std::string> lines{"이번 단계 점수 " + std::to_string(info.score) + " / " +
                                   std::to_string(own_questions)};
    if (current.level_comebacks.answered > 0) {
        lines.push_back("다시 본 문제 " + std::to_string(current.level_comebacks.answered) + "개 중 " +
                        std::to_string(current.level_comebacks.right) + "개를 맞혔습니다.");
    }
    return lines;
}

void GameFlow::confirm()
{
    switch (current.state) {
    case GameState::MENU:
        _start_new_game();
        break;
    case GameState::PLAYING:
        // One press takes one step: through the level's study screens first, then past the trial's
        // own study text, and only then does it answer with the focused option.
        if (current.level_study_active()) {
            ++current.study_index;
        } else if (current.study_phase) {
            current.study_phase = false;
        } else {
            _handle_choice(current.keyboard_focus_index);
        }
        break;
    case GameState::LEVEL_COMPLETE:
        _go_next_level();
        break;
    case GameState::GAME_COMPLETE:
        current.state = GameState::MENU;
        break;
    case GameState::SETTINGS:
        if (current.settings_focus < current.setting_row_count()) {
            toggle_setting(current.settings_focus);
        } else {
            back_to_menu();
        }
        break;
    case GameState::NAME_ENTRY:
        confirm_name();
        break;
    // A press during feedback does nothing, so Enter held or pressed twice cannot skip it; tick
    // alone moves the game on.
    case GameState::FEEDBACK:
    case GameState::LICENSE:
    case GameState::RECORDS:
    case GameState::PLAYERS: // its screen gives the focused item's own action
        break;
    }
}

void GameFlow::_go_next_level()
{
    // The provider must move first: start_level is given the level it then reports, and would
    // otherwise start the finished one again.
    level_manager->next_level();
    start_level(level_manager->current_level());
}

void GameFlow::back_to_menu()
{
    if (current.state == GameState::MENU) {
        return;
    }
    // A game left on a question, its feedback or a finished level ends here;
    // a finished game has already written its row.
    _finish_session("stopped");
    // What the game left on show is cleared together with its countdown, so the next game does not
    // open with old feedback or an old summary.
    current.feedback_timer = 0;
    current.feedback_text.clear();
    current.summary_lines.clear();
    drag.reset();
    current.state = GameState::MENU;
}

void GameFlow::_set_feedback(std::string_view message_key, Color color, int frames)
{
    current.feedback_text = language_manager.get_text(message_key);
    current.feedback_color = color;
    // A frame count of 0 or less stands for the usual length, set when the flow was built.
    current.feedback_timer = frames > 0 ? frames : feedback_length;
}

void GameFlow::tick()
{
    if (current.feedback_timer > 0) {
        --current.feedback_timer;
        // The move happens on the one tick that brings the timer from 1 to 0. The state is checked
        // as well, because another action may have left the feedback while the count was running.
        if (current.feedback_timer == 0 && current.state == GameState::FEEDBACK) {
            if (current.retrying) {
                retry_question();
            } else {
                _advance_after_feedback();
            }
        }
    }
}

void GameFlow::_advance_after_feedback()
{
    // The order matters: missed questions are brought back only once next_trial has nothing more
    // to give. Both paths then prepare the new current trial in the same way.
    if (level_manager->next_trial() || bring_back_missed()) {
        _prepare_trial();
        return;
    }
    if (current.level_after_warm_up) {
        // The warm-up is over: the session's first level begins.
        start_level(*std::exchange(current.level_after_warm_up, std::nullopt));
        return;
    }
    // Reached once neither a trial, a comeback nor a waiting level is left. The last level closes
    // the session as "completed"; after the others it stays open, so the next level adds to the
    // same log row.
    current.summary_lines = level_summary();
    if (level_manager->is_last_level()) {
        current.state = GameState::GAME_COMPLETE;
        _finish_session("completed");
    } else {
        current.state = GameState::LEVEL_COMPLETE;
    }
}

bool GameFlow::_ensure_session_started()
{
    if (current.session_active) {
        return false;
    }
    logger.start(language_manager.get_current_language());
    current.session_active = true;
    return true;
}

void GameFlow::_finish_session(std::string_view status)
{
    // With no session open this does nothing, so Close and back_to_menu can call it in whatever
    // state they find. The flag is dropped before the row is written, and the week line follows
    // because the log has just grown.
    if (current.session_active) {
        current.session_active = false;
        logger.finish(status);
        refresh_week_line();
    }
}

void GameFlow::refresh_week_line()
{
    // The old line goes first, so it also disappears when the goal is switched off or the log is
    // not there.
    current.week_line.clear();
    // Until the browser's stored log is there, no line rather than a wrong one.
    if (current.settings.weekly_goal <= 0 || !logger.log_is_there()) {
        return;
    }
    // The last entry of `weeks` is the one shown, so the summary must hold at least one week. This
    // reads the log files again, which is why it is called on changes and not on each tick.
    current.week_line = records_week_goal_line(records_summary().weeks.back().minutes, current.settings.weekly_goal);
}

// ---------------------------------------------------------------------------
// Players

std::vector<SettingLine> settings_screen_lines(const FlowState& view, const LanguageManager& texts)
{
    std::vector<SettingLine> lines = setting_lines(view.settings, texts);
    // The players' row has to come after the settings' own rows: toggle_setting opens the players'
    // screen for index SETTING_ROWS, and back_from_players puts the focus there.
    if (view.players_offered) {
        lines.push_back({texts.get_text("setting_players"), false,
                         shown_player_name(view.players, view.players.current, texts), true});
    }
    return lines;
}

std::string shown_player_name(const PlayerBook& book, int id, const LanguageManager& texts)
{
    return id == UNNAMED_PLAYER ? texts.get_text("unnamed_player") : book.name_of(id);
}

void GameFlow::switch_player(int id, bool recover_journals)
{
    // The book's choice is updated even when the logger already writes for this player;
    // logger_player records separately whose folder the logger uses.
    current.players.current = id;
    if (id == logger_player) {
        return;
    }
    logger = logger.in_player_folder(player_folder(id));
    logger_player = id;
    // Their sessions cut short since they last played become rows in their own
    // log (at start-up the frame loop settles them, as it does for everyone).
    if (recover_journals) {
        logger.recover_unfinished_sessions();
    }
    refresh_week_line();
}

void GameFlow::use_players(const PlayerBook& book)
{
    // A running session is tied to its logger, so the book is not taken on while one is active.
    if (logger.is_active()) {
        return;
    }
    current.players = book;
    current.players_offered = true;
    switch_player(book.current, false);
}

void GameFlow::settle_other_players_journals()
{
    // A session cut short (a crash, a power cut) of someone who does not play
    // now, or who was taken off the menu, goes into their own log at start-up,
    // not only once they are chosen again. The current player's are settled
    // by the frame loop.
    if (!logger.log_is_there()) {
        return;
    }
    // The unnamed player has no entry in the book's lists and is added by hand. Removed players
    // are included, since their logs remain.
    std::vector<int> others{UNNAMED_PLAYER};
    for (const std::vector<Player>* list : {&current.players.players, &current.players.removed}) {
        for (const Player& player : *list) {
            others.push_back(player.id);
        }
    }
    for (const int id : others) {
        if (id != logger_player) {
            // A temporary logger for that folder does the work, so the current player's logger
            // stays as it is.
            logger.in_player_folder(player_folder(id)).recover_unfinished_sessions();
        }
    }
}

void GameFlow::choose_player(int id)
{
    const bool from_list = current.state == GameState::MENU || current.state == GameState::PLAYERS;
    // The browser's log arrives after the menu: a row held for it belongs to the player before.
    if (!current.players_offered || !from_list || logger.is_active() || !logger.log_is_there() ||
        (id != UNNAMED_PLAYER && current.players.find(id) == nullptr)) {
        return;
    }
    current.removal_asked = false;
    // Reached only between sessions, so replacing the logger cannot split a game over two players'
    // logs.
    switch_player(id);
}

void GameFlow::open_players()
{
    if (!current.players_offered || current.state != GameState::SETTINGS) {
        return;
    }
    current.state = GameState::PLAYERS;
    focus_on_chosen_player();
}

void GameFlow::focus_on_chosen_player()
{
    const std::vector<PlayersItem> items = players_screen_items(current.players);
    const auto chosen =
        std::find(items.begin(), items.end(), PlayersItem{PlayersItem::Kind::player, current.players.current});
    // The focus is a position in players_screen_items, the same list that FocusItem checks its
    // index against.
    current.players_focus = static_cast<int>(chosen - items.begin());
    current.removal_asked = false;
}

void GameFlow::start_naming(int id)
{
    const bool from_list = current.state == GameState::MENU || current.state == GameState::PLAYERS;
    // A new player needs room in the book, and a rename needs a player who is still in it.
    const bool can = id == UNNAMED_PLAYER ? !current.players.is_full() : current.players.find(id) != nullptr;
    if (!current.players_offered || !from_list || !can || !logger.log_is_there()) {
        return;
    }
    current.naming = id;
    current.name_draft = current.players.name_of(id);
    current.name_composing.clear();
    current.name_problem.clear();
    // Remembers the menu or the players' screen before the state changes; both confirm_name and
    // Back return there.
    current.naming_from = current.state;
    current.removal_asked = false;
    current.state = GameState::NAME_ENTRY;
}

void GameFlow::type_text(const std::string& text)
{
    if (current.state != GameState::NAME_ENTRY) {
        return;
    }
    current.name_composing.clear();
    current.name_problem.clear();
    // What a name cannot hold (a line end, a tab pasted in) or a letter past
    // its room is left out; what fits goes in.
    for (const char32_t letter : to_code_points(text)) {
        // Each letter is tried at the end of the draft and kept if cleaning the result leaves its
        // byte size unchanged. Letters that fail are skipped one by one, so the rest of a pasted
        // text still goes in.
        const std::string with = current.name_draft + to_utf8(std::u32string(1, letter));
        if (letter != U' ' && clean_player_name(with) && clean_player_name(with)->size() == with.size()) {
            current.name_draft = with;
        } else if (letter == U' ' && !current.name_draft.empty() &&
                   code_point_count(current.name_draft) < LONGEST_NAME_LETTERS) {
            current.name_draft = with;
        }
    }
}

void GameFlow::erase_letter()
{
    if (current.state != GameState::NAME_ENTRY) {
        return;
    }
    // Works on code points, not bytes: a Hangul syllable takes three bytes in UTF-8, and removing
    // just the last one would leave broken text.
    std::u32string letters = to_code_points(current.name_draft);
    if (!letters.empty()) {
        letters.pop_back();
    }
    current.name_draft = to_utf8(letters);
    current.name_problem.clear();
}

void GameFlow::confirm_name()
{
    if (current.state != GameState::NAME_ENTRY || !current.naming) {
        return;
    }
    const std::optional<std::string> name = clean_player_name(current.name_draft);
    // Each refusal leaves the screen open with the draft in place, so the name can be corrected;
    // typing or erasing then clears the message.
    if (!name) {
        current.name_problem = "name_missing";
        return;
    }
    const int renamed = *current.naming;
    if (current.players.name_taken(*name, renamed)) {
        current.name_problem = "name_taken";
        return;
    }
    // A removed player's name is refused for a rename only. For a new player the same name goes on
    // to `add`.
    if (renamed != UNNAMED_PLAYER && current.players.name_of_removed(*name)) {
        current.name_problem = "name_of_removed";
        return;
    }
    if (renamed != UNNAMED_PLAYER) {
        current.players.rename(renamed, *name);
    } else if (const std::optional<int> added = current.players.add(*name)) {
        // Added to play: the new player is the one chosen.
        switch_player(*added);
    }
    current.naming.reset();
    current.name_draft.clear();
    current.name_composing.clear();
    current.state = current.naming_from;
    if (current.state == GameState::PLAYERS) {
        focus_on_chosen_player();
    }
}

void GameFlow::remove_player(int id)
{
    if (current.state != GameState::PLAYERS || current.players.find(id) == nullptr) {
        return;
    }
    // The first call only raises the question, and the second one removes. Unknown ids are turned
    // away above without touching the question.
    if (!current.removal_asked) {
        current.removal_asked = true;
        return;
    }
    current.removal_asked = false;
    // The switch comes before the removal, so the logger has left that player's folder and the
    // book's current id does not name someone already taken out.
    if (current.players.current == id) {
        switch_player(UNNAMED_PLAYER);
    }
    current.players.remove(id);
    // The list has changed, so the old focus index may point at another item or past the end.
    focus_on_chosen_player();
}

bool GameFlow::back_from_players()
{
    // Cancelling a name drops the draft and returns to the screen that opened it, leaving the book
    // unchanged.
    if (current.state == GameState::NAME_ENTRY) {
        current.naming.reset();
        current.name_draft.clear();
        current.name_composing.clear();
        current.name_problem.clear();
        current.state = current.naming_from;
        return true;
    }
    if (current.state == GameState::PLAYERS) {
        current.removal_asked = false;
        // Puts the focus back on the row that opened the players' screen.
        current.settings_focus = static_cast<int>(SETTING_ROWS);
        current.state = GameState::SETTINGS;
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// The guide and the records

bool GameFlow::on_scrolling_screen() const
{
    return current.state == GameState::LICENSE || current.state == GameState::RECORDS;
}

void GameFlow::open_guide()
{
    // The guide, the settings and the records open from the menu alone, where no session is
    // running, so a game is not left open behind them.
    if (current.state != GameState::MENU) {
        return;
    }
    drag.reset();
    current.license_scroll_offset = 0;
    current.state = GameState::LICENSE;
}

void GameFlow::open_settings()
{
    if (current.state != GameState::MENU) {
        return;
    }
    drag.reset();
    current.settings_focus = 0;
    current.state = GameState::SETTINGS;
}

void GameFlow::toggle_setting(int index)
{
    if (current.state != GameState::SETTINGS || index < 0 || index >= current.setting_row_count()) {
        return;
    }
    // The players' row holds no value to change, and its index lies past the end of the settings'
    // own rows, so it must be handled before the table lookup below.
    if (index == static_cast<int>(SETTING_ROWS)) {
        open_players();
        return;
    }
    if (index == static_cast<int>(WEEKLY_GOAL_ROW)) {
        current.settings.weekly_goal = next_weekly_goal(current.settings.weekly_goal);
    } else {
        // The table holds pointers to members, so this reaches the setting of that row by
        // reference. The weekly goal is a number that steps through its choices and is therefore
        // handled apart.
        bool& value = current.settings.*SETTING_TOGGLES[static_cast<std::size_t>(index)].value;
        value = !value;
    }
    current.settings_focus = index;
    refresh_week_line();
}

void GameFlow::open_records()
{
    if (current.state != GameState::MENU) {
        return;
    }
    // The log is read and laid out once, on opening; scrolling then works against this stored
    // layout.
    current.records_layout = measures.records_layout(records_summary());
    current.records_scroll_offset = 0;
    drag.reset();
    current.state = GameState::RECORDS;
}

RecordsSummary GameFlow::records_summary() const
{
    LogReading reading = read_log_files(logger.log_files());
    // The review tallies do not come from the log files, so they have to join the reading before
    // it is summarized.
    add_review_tallies(reading, current.review.tallies);
    RecordsSummary summary = summarize_records(reading, std::chrono::floor<std::chrono::seconds>(local_clock_now()));
    summary.weekly_goal = current.settings.weekly_goal;
    summary.player_name = current.players.name_of(current.players.current);
    return summary;
}

void GameFlow::scroll(int steps)
{
    if (current.state == GameState::RECORDS) {
        // Widened before the multiplication, so a very large step count cannot overflow an int.
        scroll_records_by(static_cast<long long>(steps) * RECORDS_SCROLL_STEP);
    } else if (current.state == GameState::LICENSE) {
        scroll_guide_by(steps);
    }
}

void GameFlow::scroll_pages(int pages)
{
    if (current.state == GameState::RECORDS) {
        scroll(pages * RECORDS_PAGE_STEPS);
    } else if (current.state == GameState::LICENSE) {
        // The guide scrolls in lines and asks the screen how many make a page, whereas a page of
        // the records is a fixed 6 steps.
        scroll_guide_by(static_cast<long long>(pages) * measures.guide_page_lines());
    }
}

void GameFlow::scroll_records_by(long long pixels)
{
    const int most = current.records_layout ? records_max_scroll(*current.records_layout) : 0;
    // 64-bit, so no amount of turning can wrap the offset round.
    const long long offset = static_cast<long long>(current.records_scroll_offset) + pixels;
    // With a limit of 500, an offset of 480 moved by 60 stops at 500. Without a layout the limit
    // is 0 and the offset stays at the top.
    current.records_scroll_offset = static_cast<int>(std::clamp(offset, 0LL, static_cast<long long>(most)));
}

void GameFlow::scroll_guide_by(long long lines)
{
    const long long most = measures.guide_max_scroll();
    const long long offset = static_cast<long long>(current.license_scroll_offset) + lines;
    // A text shorter than the screen may give a negative limit; it is raised to 0 because
    // std::clamp requires its upper bound not to lie below the lower one.
    current.license_scroll_offset = static_cast<int>(std::clamp(offset, 0LL, std::max(0LL, most)));
}

void GameFlow::grab(int y)
{
    if (current.state == GameState::RECORDS) {
        // The offset at the moment of the grab is kept with the finger's position; drag_to
        // measures from this pair. On other screens a grab starts nothing.
        drag = PointerDrag{y, current.records_scroll_offset};
    } else if (current.state == GameState::LICENSE) {
        drag = PointerDrag{y, current.license_scroll_offset};
    }
}

void GameFlow::drag_to(int y)
{
    if (!drag || !on_scrolling_screen()) {
        return;
    }
    const int moved = y - drag->start_y;
    // Once the finger has moved 24 pixels the drag counts as scrolling for good, even if it
    // returns to its start, so the release will not be taken for a tap.
    drag->scrolling = drag->scrolling || std::abs(moved) >= DRAG_SLOP;
    if (!drag->scrolling) {
        return;
    }
    // The content follows the finger: dragging up shows what lies below.
    if (current.state == GameState::RECORDS) {
        // The offset goes back to where the drag began before the whole distance is applied, so
        // repeated events do not add up. From offset 200, a finger moved from y 300 to 260 gives
        // 240.
        current.records_scroll_offset = drag->start_offset;
        scroll_records_by(-static_cast<long long>(moved));
    } else {
        const int step = std::max(1, measures.guide_line_step());
        current.license_scroll_offset = drag->start_offset;
        // The guide's offset counts lines, so pixels are divided by the line step and rounded: 50
        // pixels up with a step of 30 is 1.67, which scrolls 2 lines.
        scroll_guide_by(std::lround(static_cast<double>(-moved) / step));
    }
}

void GameFlow::release()
{
    // The drag ends whatever the screen, so a later move without a new grab scrolls nothing. A
    // release counts as a tap only if a grab came before it and never turned into scrolling.
    const std::optional<PointerDrag> ended = std::exchange(drag, std::nullopt);
    if (ended && !ended->scrolling && on_scrolling_screen()) {
        current.state = GameState::MENU;
    }
}
