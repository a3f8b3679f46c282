#pragma once

#include "content/sentence_history.hpp"
#include "flow/focus_move.hpp"
#include "flow/players.hpp"
#include "flow/review_book.hpp"
#include "flow/settings.hpp"

#include <optional>
#include <string>
#include <variant>

// What the player meant, whatever the input was: a key, a click, a touch, a
// wheel, or a word from the host page. The edges translate their events into
// these; the flow is the only thing that changes because of them.
namespace action {

// A new game from the first level (the menu).
struct Start {
    friend bool operator==(const Start&, const Start&) = default;
};
// A level (0-based) started within the current game; a session starts if none is open.
struct PlayLevel {
    int level_index = 0;
    friend bool operator==(const PlayLevel&, const PlayLevel&) = default;
};
// Option N (from 0) of the question on show.
struct Answer {
    int option = 0;
    friend bool operator==(const Answer&, const Answer&) = default;
};
struct MoveFocus {
    Direction direction = Direction::down;
    friend bool operator==(const MoveFocus&, const MoveFocus&) = default;
};
// Space or Return: go on from what shows (on a question, answer the focused option).
struct Confirm {
    friend bool operator==(const Confirm&, const Confirm&) = default;
};
// From a finished level to the next one.
struct NextLevel {
    friend bool operator==(const NextLevel&, const NextLevel&) = default;
};
// Back to the menu; a game under way ends as "stopped".
struct Back {
    friend bool operator==(const Back&, const Back&) = default;
};
// On the guide a step is a line; on the records, RECORDS_SCROLL_STEP pixels.
struct Scroll {
    int steps = 0;
    friend bool operator==(const Scroll&, const Scroll&) = default;
};
struct ScrollPages {
    int pages = 0;
    friend bool operator==(const ScrollPages&, const ScrollPages&) = default;
};
// A finger or the held button on the guide or the records: it drags the text,
// and a release that barely moved goes back to the menu.
struct Grab {
    int y = 0;
    friend bool operator==(const Grab&, const Grab&) = default;
};
struct DragTo {
    int y = 0;
    friend bool operator==(const DragTo&, const DragTo&) = default;
};
struct Release {
    friend bool operator==(const Release&, const Release&) = default;
};
struct OpenGuide {
    friend bool operator==(const OpenGuide&, const OpenGuide&) = default;
};
// Reads the log afresh and shows what it holds.
struct OpenRecords {
    friend bool operator==(const OpenRecords&, const OpenRecords&) = default;
};
// One pass of the frame loop: the feedback counts down.
struct Tick {
    friend bool operator==(const Tick&, const Tick&) = default;
};
// The window or the program is closing: an open session ends as "stopped".
struct Close {
    friend bool operator==(const Close&, const Close&) = default;
};
// The settings screen, from the menu.
struct OpenSettings {
    friend bool operator==(const OpenSettings&, const OpenSettings&) = default;
};
// Toggle N (from 0) of the settings screen, on or off.
struct ToggleSetting {
    int index = 0;
    friend bool operator==(const ToggleSetting&, const ToggleSetting&) = default;
};
// The settings kept from an earlier run, taken on at start-up.
struct UseSettings {
    GameSettings settings;
    friend bool operator==(const UseSettings&, const UseSettings&) = default;
};
// The missed words and comebacks kept from earlier sessions, taken on at start-up.
struct UseReviewBook {
    ReviewBook book;
    friend bool operator==(const UseReviewBook&, const UseReviewBook&) = default;
};
// The large bank's sentences the player met, kept from earlier sessions.
struct UseSentenceHistory {
    SentenceHistory history;
    friend bool operator==(const UseSentenceHistory&, const UseSentenceHistory&) = default;
};
// Rows reached the log from elsewhere (journals recovered, the browser's
// stored log loaded): what the screens say of it is read again.
struct LogChanged {
    friend bool operator==(const LogChanged&, const LogChanged&) = default;
};
// The players kept from an earlier run, taken on at start-up: the settings
// then offer the players' screen, and the menu shows their names.
struct UsePlayers {
    PlayerBook book;
    // The other players' sessions cut short go into their logs now. Not in
    // the browser: its logs arrive from its store later, and a row written
    // before would be lost under them.
    bool settle_their_journals = false;
    friend bool operator==(const UsePlayers&, const UsePlayers&) = default;
};
// The players' screen (the settings' row "사람").
struct OpenPlayers {
    friend bool operator==(const OpenPlayers&, const OpenPlayers&) = default;
};
// This player plays from now on, with their own log, settings and review file.
struct ChoosePlayer {
    int id = UNNAMED_PLAYER;
    friend bool operator==(const ChoosePlayer&, const ChoosePlayer&) = default;
};
// The players' screen's keyboard focus on its item N (from 0).
struct FocusItem {
    int index = 0;
    friend bool operator==(const FocusItem&, const FocusItem&) = default;
};
// The name screen, for a new player (UNNAMED_PLAYER) or to rename one.
struct StartNaming {
    int id = UNNAMED_PLAYER;
    friend bool operator==(const StartNaming&, const StartNaming&) = default;
};
// Letters typed into the name (an input method's finished syllables too)...
struct TypeText {
    std::string text;
    friend bool operator==(const TypeText&, const TypeText&) = default;
};
// ...and the syllable an input method is still putting together.
struct ComposeText {
    std::string text;
    friend bool operator==(const ComposeText&, const ComposeText&) = default;
};
struct EraseLetter {
    friend bool operator==(const EraseLetter&, const EraseLetter&) = default;
};
// One of NAME_LABELS as the name.
struct PickLabel {
    int index = 0;
    friend bool operator==(const PickLabel&, const PickLabel&) = default;
};
// Takes the name; with `typed`, the whole name as a page's field holds it
// (what a name cannot hold of it left out).
struct ConfirmName {
    std::optional<std::string> typed;
    friend bool operator==(const ConfirmName&, const ConfirmName&) = default;
};
// Takes a player off the menu: the first press asks, the second does it.
struct RemovePlayer {
    int id = UNNAMED_PLAYER;
    friend bool operator==(const RemovePlayer&, const RemovePlayer&) = default;
};
// The desktop window between full screen and its own size (F11, the menu's
// button). The window's matter: the game's state stays as it is.
struct ToggleFullScreen {
    friend bool operator==(const ToggleFullScreen&, const ToggleFullScreen&) = default;
};

} // namespace action

using Action = std::variant<action::Start, action::PlayLevel, action::Answer, action::MoveFocus, action::Confirm,
                            action::NextLevel, action::Back, action::Scroll, action::ScrollPages, action::Grab,
                            action::DragTo, action::Release, action::OpenGuide, action::OpenRecords, action::Tick,
                            action::Close, action::ToggleFullScreen, action::OpenSettings, action::ToggleSetting,
                            action::UseSettings, action::UseReviewBook, action::LogChanged, action::UsePlayers,
                            action::OpenPlayers, action::ChoosePlayer, action::FocusItem, action::StartNaming,
                            action::TypeText, action::ComposeText, action::EraseLetter, action::PickLabel,
                            action::ConfirmName, action::RemovePlayer, action::UseSentenceHistory>;
