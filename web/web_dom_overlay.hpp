#pragma once

#include "base/page_protocol.hpp"
#include "engine/choice_engine.hpp"
#include "log/session_records.hpp"
#include "screens/content_blocks.hpp"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The browser build's overlay. The host page, not the canvas, shows the menu,
// the top bar, the feedback toast and the dialogs: the renderer's operations
// for those record what they were asked to draw, and after every frame the
// record, the state and the frame's text blocks become a JSON payload for the
// page. The page answers with action words ("start", "next", "menu").

struct TopBarRecord {
    std::vector<std::string> left_lines;
    std::string center_line;
    std::vector<std::string> right_lines;
};

// One dialog for the host page, in payload order.
struct ModalRecord {
    std::string modalKicker;
    std::string modalTitle;
    std::string modalBody;
    std::vector<std::string> modalLines;
    std::string primaryAction;
    std::string primaryLabel;
    std::string secondaryAction;
    std::string secondaryLabel;
};

// What one frame's drawing asked the renderer for.
struct OverlayCapture {
    std::optional<TopBarRecord> hud;
    std::string toast;
    std::optional<ModalRecord> modal;
};

[[nodiscard]] ModalRecord level_complete_dialog(const std::vector<std::string>& summary_lines, bool is_last_level);
[[nodiscard]] ModalRecord game_complete_dialog(const std::vector<std::string>& summary_lines);
[[nodiscard]] ModalRecord guide_dialog();

// An absent value is the empty text.
[[nodiscard]] std::string _safe_text(const std::optional<std::string>& value);

// The settings panel: its title and its rows as the settings screen shows
// them, each with its label, whether it is on, the word for its state, and
// whether a tap steps through choices instead of switching.
struct SettingsRecord {
    std::string title;
    std::vector<SettingLine> toggles;
};

// One button of the players: its label, the word it sends, whether it is
// the player chosen, whether it can act now, and whether it asks to be
// pressed again ("빼기").
struct PlayerButton {
    std::string label;
    std::string action;
    bool chosen = false;
    bool enabled = true;
    bool asking = false;
};

// The players' panel: the players, then "새 사람", "이름 바꾸기" and "빼기"
// (as the desktop's players' screen shows them), a note while "빼기" asks,
// and the way back.
struct PlayersRecord {
    std::string title;
    std::vector<PlayerButton> names;
    std::vector<PlayerButton> actions;
    std::string note;
    std::string back;
};

// The name panel: the name so far (the page's field takes it), the labels to
// pick, why a name was not taken, and its two buttons.
struct NamingRecord {
    std::string title;
    std::string name;
    std::vector<std::string> labels;
    std::string problem;
    std::string ok;
    std::string cancel;
};

// The 17 members the host page always receives, in this order; then, only
// when they are not the defaults, "highContrast" (the look the page takes on),
// "settings" (the settings panel is on show), "ruledOut", "weekLine",
// "rightOption", "menuPlayers" (the menu's names), "players" and "naming"
// (their panels are on show), and "playerName" and "playerLog" (a named
// player plays: their name, and their log under the page's log folder).
struct StatePayload {
    bool menuVisible = false;
    bool hudVisible = false;
    bool modalVisible = false;
    bool blockPointer = false;
    std::vector<std::string> leftLines;
    std::vector<std::string> rightLines;
    std::string centerLine;
    std::vector<ContentBlock> contentBlocks;
    std::string toastText;
    ModalRecord modal;
    bool highContrast = false;
    std::optional<SettingsRecord> settings;
    // With "try again" on: the options ruled out on the question on show, and
    // the right option once the answer is shown.
    std::vector<int> ruledOut;
    std::optional<int> rightOption;
    // With a weekly goal, on the menu: this week's practice against it.
    std::string weekLine;
    std::vector<PlayerButton> menuPlayers;
    std::optional<PlayersRecord> players;
    std::optional<NamingRecord> naming;
    std::string playerName;
    std::string playerLog;
};

[[nodiscard]] PlayersRecord players_record(const FlowState& view, const LanguageManager& texts);
[[nodiscard]] NamingRecord naming_record(const FlowState& view, const LanguageManager& texts);
// The word a button of the players sends.
[[nodiscard]] std::string player_item_action(const PlayersItem& item);

[[nodiscard]] StatePayload _build_payload(const ChoiceGame& game, const OverlayCapture& capture);

// The payload as one line of ASCII JSON: ", " and ": " separators, non-ASCII
// characters as lower-case \u escapes (surrogate pairs above U+FFFF).
[[nodiscard]] std::string payload_json(const StatePayload& payload);
[[nodiscard]] std::string json_string(std::string_view utf8);

// The host page's game-UI global, `__vexoGameUi`, looked up afresh at every call.
class GameUiPage {
public:
    GameUiPage() = default;
    virtual ~GameUiPage() = default;
    GameUiPage(const GameUiPage&) = delete;
    GameUiPage& operator=(const GameUiPage&) = delete;
    GameUiPage(GameUiPage&&) = delete;
    GameUiPage& operator=(GameUiPage&&) = delete;

    // Whether the page has set the global.
    [[nodiscard]] virtual bool present() = 0;
    // One action word, or nothing (also for null, "", false, 0 and a failing call).
    virtual std::optional<std::string> consume_action() = 0;
    // Failures inside the page are swallowed.
    virtual void set_state(const std::string& text) = 0;
    virtual void focus_canvas() = 0;
};

// The real page in the browser build; elsewhere a page that is never there.
[[nodiscard]] std::unique_ptr<GameUiPage> browser_page();

class BrowserOverlayBridge {
public:
    explicit BrowserOverlayBridge(std::unique_ptr<GameUiPage> host_page);

    [[nodiscard]] std::optional<std::string> consume_action();
    // Sends the payload's text when it differs from the last text sent.
    void sync(const StatePayload& payload);
    void focus();
    [[nodiscard]] const std::optional<std::string>& last_sent() const { return _cache; }
    // The last payload offered found no page to take it.
    [[nodiscard]] bool missed_last_offer() const { return missed_offer; }

private:
    std::unique_ptr<GameUiPage> page;
    std::optional<std::string> _cache;
    bool missed_offer = false;
};

// "option:N" (N from 0): the page's own option button N was pressed, in the
// page layout for small screens where the options are page buttons.
[[nodiscard]] std::optional<int> option_action_index(std::string_view word);
// N of a word "<prefix>N" (N from 0, one or two digits); nothing for any other word.
[[nodiscard]] std::optional<int> indexed_action(std::string_view word, std::string_view prefix);
// A player's id after `prefix` ("player:12"): up to five digits.
[[nodiscard]] std::optional<int> player_id_action(std::string_view word, std::string_view prefix);

// What an action word of the page means in the flow's state; nothing for a
// word the state does not take (it is dropped).
[[nodiscard]] std::optional<Action> page_action(std::string_view word, const FlowState& view);

// Carries out one action word of the page, when the state allows it.
void _handle_action(ChoiceGame& game, const std::optional<std::string>& action, BrowserOverlayBridge& bridge);

// Installs the overlay on the game in the browser build (or when `force` asks for
// it, as tests do); otherwise leaves the game as it is. Returns the same game.
ChoiceGame& apply_web_dom_overlay(ChoiceGame& game, std::string_view bundle, bool force = false,
                                  std::unique_ptr<GameUiPage> page = nullptr);

// The installed overlay of a game, if any.
class WebDomOverlay;
[[nodiscard]] WebDomOverlay* installed_overlay(ChoiceGame& game);

class WebDomOverlay final : public FrameOverlay {
public:
    WebDomOverlay(ChoiceGame& game, std::unique_ptr<GameUiPage> page);

    void before_update(ChoiceGame& game) override;
    void before_draw(ChoiceGame& game) override;
    void after_draw(ChoiceGame& game) override;
    // A pass with nothing new to draw: a page that set its global only now
    // still gets the state of the frame on show.
    void offer_again();

    // The last pass took a word from the page: more may be waiting.
    [[nodiscard]] bool heard_word_last_pass() const { return heard_word; }

    OverlayCapture _vexo_overlay_capture;
    std::optional<StatePayload> last_payload;
    BrowserOverlayBridge bridge;

private:
    bool heard_word = false;
};

// A number as JavaScript's String() writes it (for the plain values the game sends).
[[nodiscard]] std::string js_number(double value);

// The records for the page's panel, as JSON: the same figures and texts as
// the desktop's records screen.
[[nodiscard]] std::string records_json(const RecordsSummary& summary);

// What the settings panel shows for these settings, in the game's texts.
[[nodiscard]] SettingsRecord settings_record(const FlowState& view, const LanguageManager& texts);

// The game's texts that the page shows itself, as JSON: "guide" (the guide's
// lines), "correct" and "wrong" (the feedback texts), "tryAgain" and
// "answerShown" (the feedback of a wrong try with "try again" on).
[[nodiscard]] std::string page_texts_json(const LanguageManager& texts);
