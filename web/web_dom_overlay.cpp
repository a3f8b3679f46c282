/*
 * Hands the game's text, dialogs and panels to the host page as JSON, and turns the words its
 * buttons send back into game actions. In a frame, before_update() applies at most one word,
 * before_draw() empties the shared capture, the replaced draw callbacks fill it, and after_draw()
 * builds a StatePayload from capture and game state for the bridge. That order matters, since the
 * payload reads whatever the capture holds. The bridge sends a text only when it differs from the
 * last one sent. The records and fixed texts have their own JSON functions outside this path.
 */
#include "web/web_dom_overlay.hpp"

#include "app/banner.hpp"
#include "app/frame_clock.hpp"
#include "app/game.hpp"
#include "base/utf8.hpp"
#include "flow/records_view.hpp"
#include "screens/platform_utils.hpp"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>

// ---------------------------------------------------------------------------
// Dialogs and payload

ModalRecord level_complete_dialog(const std::vector<std::string>& summary_lines, bool is_last_level)
{
    // Only the wording depends on the last level: both dialogs send PAGE_ACTION_NEXT from the
    // primary button and PAGE_ACTION_MENU from the secondary one.
    if (is_last_level) {
        return {"ROUND CLEAR",
                "마지막 단계를 마쳤습니다",
                "버튼이나 스페이스바로 마무리 화면으로 넘어갑니다.",
                summary_lines,
                std::string(PAGE_ACTION_NEXT),
                "마무리 보기",
                std::string(PAGE_ACTION_MENU),
                "메인으로"};
    }
    return {"ROUND CLEAR",
            "단계를 마쳤습니다",
            "다음 단계 버튼이나 스페이스바로 계속 진행할 수 있습니다.",
            summary_lines,
            std::string(PAGE_ACTION_NEXT),
            "다음 단계",
            std::string(PAGE_ACTION_MENU),
            "메인으로"};
}

ModalRecord game_complete_dialog(const std::vector<std::string>& summary_lines)
{
    // The two empty strings at the end are the secondary action and its label: the menu is the
    // only way on from here.
    return {"COMPLETE",
            "모든 단계를 마쳤습니다",
            "메인으로 돌아가면 다시 처음부터 시작할 수 있습니다.",
            summary_lines,
            std::string(PAGE_ACTION_MENU),
            "메인으로",
            "",
            ""};
}

ModalRecord guide_dialog()
{
    // The page shows the guide's own lines under this body (page_texts_json).
    return {std::string(GUIDE_KICKER),
            "게임 안내",
            "메인으로 버튼이나 Esc 키로 빠져나올 수 있습니다.",
            {},
            std::string(PAGE_ACTION_MENU),
            "메인으로",
            "",
            ""};
}

std::string _safe_text(const std::optional<std::string>& value)
{
    // An absent value becomes an empty string, so the record's field can be written as a JSON
    // string in either case.
    return value.value_or(std::string());
}

namespace {

bool is_active(GameState state)
{
    return state == GameState::PLAYING || state == GameState::FEEDBACK;
}

// Stands in when no draw callback has captured a dialog. The state alone knows neither the summary
// lines nor whether the level was the last, so those lines are empty and the ordinary wording is
// used.
std::optional<ModalRecord> dialog_of_state(GameState state)
{
    switch (state) {
    case GameState::LICENSE:
        return guide_dialog();
    case GameState::GAME_COMPLETE:
        return game_complete_dialog({});
    case GameState::LEVEL_COMPLETE:
        return level_complete_dialog({}, false);
    default:
        return std::nullopt;
    }
}

} // namespace

StatePayload _build_payload(const ChoiceGame& game, const OverlayCapture& capture)
{
    const bool active = is_active(game.view().state);
    // A captured dialog wins over the one made from the state, because it carries the summary
    // lines and the last-level wording.
    const std::optional<ModalRecord> modal = capture.modal ? capture.modal : dialog_of_state(game.view().state);
    const TopBarRecord hud = capture.hud.value_or(TopBarRecord{});

    StatePayload payload;
    payload.menuVisible = game.view().state == GameState::MENU;
    payload.hudVisible = active;
    payload.modalVisible = modal.has_value();
    // Covers the menu and dialogs; the settings, players and name panels below have no modal
    // record and set the flag themselves.
    payload.blockPointer = game.view().state == GameState::MENU || modal.has_value();
    payload.leftLines = hud.left_lines;
    payload.rightLines = hud.right_lines;
    payload.centerLine = hud.center_line;
    // Outside a question these fields keep their defaults, so a toast in the capture is not passed
    // on with another screen.
    if (active) {
        payload.contentBlocks = game._build_web_content_blocks();
        payload.toastText = capture.toast;
        payload.ruledOut = game.view().ruled_out;
        const Trial* trial = game.game_flow().current_trial();
        // The right option is sent only once the game shows the answer. A missing trial leaves it
        // unset.
        if (game.view().answer_shown && trial) {
            payload.rightOption = trial->correct_index;
        }
    }
    payload.modal = modal.value_or(ModalRecord{});
    payload.highContrast = game.view().settings.high_contrast;
    if (game.view().state == GameState::SETTINGS) {
        payload.settings = settings_record(game.view(), game.texts());
        payload.blockPointer = true;
    }
    if (payload.menuVisible) {
        payload.weekLine = game.view().week_line;
        const PlayerBook& book = game.view().players;
        // A player's entry is labelled with the shown name and any other kind with the new-player
        // text. Comparing the id counts only for a player entry, so the add button can never
        // appear as chosen.
        for (const PlayersItem& item : menu_player_items(book)) {
            payload.menuPlayers.push_back(
                {item.kind == PlayersItem::Kind::player ? shown_player_name(book, item.id, game.texts())
                                                        : game.texts().get_text("new_player"),
                 player_item_action(item), item.kind == PlayersItem::Kind::player && item.id == book.current, true,
                 false});
        }
    }
    if (game.view().state == GameState::PLAYERS) {
        payload.players = players_record(game.view(), game.texts());
        payload.blockPointer = true;
    }
    if (game.view().state == GameState::NAME_ENTRY) {
        payload.naming = naming_record(game.view(), game.texts());
        payload.blockPointer = true;
    }
    // For the unnamed player both fields stay empty, and payload_json() then leaves both out.
    if (const int chosen = game.view().players.current; chosen != UNNAMED_PLAYER) {
        payload.playerName = game.view().players.name_of(chosen);
        // A path of the page's store, with "/" whatever system builds it.
        payload.playerLog =
            player_folder(chosen) + "/" + path_to_utf8(game.game_flow().session_logger().log_file().filename());
    }
    return payload;
}

// ---------------------------------------------------------------------------
// JSON text

std::string json_string(std::string_view utf8)
{
    // The result is pure ASCII: whatever lies outside the printable range is escaped, so the text
    // does not depend on the encoding in which the page receives it.
    std::string out = "\"";
    const auto unicode_escape = [&out](unsigned unit) {
        constexpr std::string_view hex = "0123456789abcdef";
        out += "\\u";
        for (int shift = 12; shift >= 0; shift -= 4) {
            out += hex[(unit >> shift) & 0xF];
        }
    };
    for (const char32_t c : to_code_points(utf8)) {
        switch (c) {
        case U'"':
            out += "\\\"";
            break;
        case U'\\':
            out += "\\\\";
            break;
        case U'\n':
            out += "\\n";
            break;
        case U'\r':
            out += "\\r";
            break;
        case U'\t':
            out += "\\t";
            break;
        case U'\b':
            out += "\\b";
            break;
        case U'\f':
            out += "\\f";
            break;
        default:
            if (c >= 0x20 && c <= 0x7E) {
                out += static_cast<char>(c);
            } else if (c > 0xFFFF) {
                const char32_t offset = c - 0x10000;
                unicode_escape(0xD800 + static_cast<unsigned>(offset >> 10));
                unicode_escape(0xDC00 + static_cast<unsigned>(offset & 0x3FF));
            } else {
                // Takes the rest up to 0xFFFF, Hangul among it, as well as control characters
                // without a short escape of their own.
                unicode_escape(static_cast<unsigned>(c));
            }
        }
    }
    out += '"';
    return out;
}

namespace {

// Builds one JSON object member by member, in the order given.
class JsonObject {
public:
    // The key is escaped here but the value goes in as it stands, so callers must pass finished
    // JSON. Repeated keys are not noticed.
    JsonObject& member(std::string_view key, std::string_view raw_value)
    {
        text += first ? "{" : ", ";
        first = false;
        text += json_string(key);
        text += ": ";
        text += raw_value;
        return *this;
    }
    // Adds the closing brace to a copy and leaves the object as it was. Without members no opening
    // brace has been written yet, hence the separate "{}".
    [[nodiscard]] std::string done() const { return first ? "{}" : text + "}"; }

private:
    std::string text;
    bool first = true;
};

std::string json_bool(bool value)
{
    return value ? "true" : "false";
}

// The shortest decimal that reads back as the same number, always with a point.
std::string json_real(double value)
{
    // The browser's C++ library has no floating-point to_chars: try precisions in turn.
    std::array<char, 32> text{};
    // Stops at the first precision that survives the round trip: 1.15 fails with one and two
    // digits and ends as "1.15" at three. Seventeen digits are enough for any double.
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(text.data(), text.size(), "%.*g", precision, value);
        if (std::strtod(text.data(), nullptr) == value) {
            break;
        }
    }
    std::string out(text.data());
    // A whole number such as 2 prints as "2" and becomes "2.0"; a text with a point or an exponent
    // is left alone.
    if (out.find_first_of(".en") == std::string::npos) {
        out += ".0";
    }
    return out;
}

template <class T, class Encode> std::string json_array(const std::vector<T>& items, Encode encode)
{
    // The encoder must return finished JSON for one item. An empty vector gives "[]".
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        out += i == 0 ? "" : ", ";
        out += encode(items[i]);
    }
    return out + "]";
}

std::string json_strings(const std::vector<std::string>& lines)
{
    return json_array(lines, [](const std::string& line) { return json_string(line); });
}

std::string json_block(const ContentBlock& block)
{
    return JsonObject()
        .member("x", std::to_string(block.x))
        .member("y", std::to_string(block.y))
        .member("w", std::to_string(block.w))
        .member("h", std::to_string(block.h))
        .member("text", json_string(block.text))
        .member("fontSize", std::to_string(block.fontSize))
        .member("fontWeight", std::to_string(block.fontWeight))
        .member("color", json_string(block.color))
        .member("paddingX", std::to_string(block.paddingX))
        .member("paddingY", std::to_string(block.paddingY))
        .member("lineHeight", json_real(block.lineHeight))
        .done();
}

std::string settings_json(const SettingsRecord& settings)
{
    return JsonObject()
        .member("title", json_string(settings.title))
        .member("toggles", json_array(settings.toggles,
                                      [](const SettingLine& line) {
                                          JsonObject row;
                                          row.member("label", json_string(line.label))
                                              .member("on", json_bool(line.on))
                                              .member("stateText", json_string(line.state_text));
                                          // Written only when true, so a plain toggle's row has
                                          // just its label, state and state text.
                                          if (line.choice) {
                                              row.member("choice", json_bool(true));
                                          }
                                          return row.done();
                                      }))
        .done();
}

// Only departures from the usual button are written: a button that is enabled, not chosen and not
// asking has just its label and action.
std::string player_button_json(const PlayerButton& button)
{
    JsonObject json;
    json.member("label", json_string(button.label)).member("action", json_string(button.action));
    if (button.chosen) {
        json.member("chosen", json_bool(true));
    }
    if (!button.enabled) {
        json.member("enabled", json_bool(false));
    }
    if (button.asking) {
        json.member("asking", json_bool(true));
    }
    return json.done();
}

} // namespace

std::string payload_json(const StatePayload& payload)
{
    // Members go out in a fixed order, so equal payloads give equal text; the comparison in
    // BrowserOverlayBridge::sync() rests on that. The members in this first chain are written even
    // when empty or false.
    const ModalRecord& modal = payload.modal;
    JsonObject json;
    json.member("menuVisible", json_bool(payload.menuVisible))
        .member("hudVisible", json_bool(payload.hudVisible))
        .member("modalVisible", json_bool(payload.modalVisible))
        .member("blockPointer", json_bool(payload.blockPointer))
        .member("leftLines", json_strings(payload.leftLines))
        .member("rightLines", json_strings(payload.rightLines))
        .member("centerLine", json_string(payload.centerLine))
        .member("contentBlocks", json_array(payload.contentBlocks, json_block))
        .member("toastText", json_string(payload.toastText))
        .member("modalKicker", json_string(modal.modalKicker))
        .member("modalTitle", json_string(modal.modalTitle))
        .member("modalBody", json_string(modal.modalBody))
        .member("modalLines", json_strings(modal.modalLines))
        .member("primaryAction", json_string(modal.primaryAction))
        .member("primaryLabel", json_string(modal.primaryLabel))
        .member("secondaryAction", json_string(modal.secondaryAction))
        .member("secondaryLabel", json_string(modal.secondaryLabel));
    // Only what differs from the defaults: with them the page gets what it always got.
    if (payload.highContrast) {
        json.member("highContrast", json_bool(true));
    }
    if (payload.settings) {
        json.member("settings", settings_json(*payload.settings));
    }
    if (!payload.ruledOut.empty()) {
        json.member("ruledOut", json_array(payload.ruledOut, [](int option) { return std::to_string(option); }));
    }
    if (!payload.weekLine.empty()) {
        json.member("weekLine", json_string(payload.weekLine));
    }
    if (!payload.menuPlayers.empty()) {
        json.member("menuPlayers", json_array(payload.menuPlayers, player_button_json));
    }
    if (payload.players) {
        json.member("players", JsonObject()
                                   .member("title", json_string(payload.players->title))
                                   .member("names", json_array(payload.players->names, player_button_json))
                                   .member("actions", json_array(payload.players->actions, player_button_json))
                                   .member("note", json_string(payload.players->note))
                                   .member("back", json_string(payload.players->back))
                                   .done());
    }
    if (payload.naming) {
        // The length limit travels with the panel, so the page can use the game's own number
        // instead of keeping a copy.
        json.member("naming", JsonObject()
                                  .member("title", json_string(payload.naming->title))
                                  .member("name", json_string(payload.naming->name))
                                  .member("labels", json_strings(payload.naming->labels))
                                  .member("problem", json_string(payload.naming->problem))
                                  .member("ok", json_string(payload.naming->ok))
                                  .member("cancel", json_string(payload.naming->cancel))
                                  .member("longest", std::to_string(LONGEST_NAME_LETTERS))
                                  .done());
    }
    // The name decides for both members, so the log path is never sent without it.
    if (!payload.playerName.empty()) {
        json.member("playerName", json_string(payload.playerName));
        json.member("playerLog", json_string(payload.playerLog));
    }
    // Tests whether the optional is set, not its value: 0 is the first option and must be sent as
    // well.
    if (payload.rightOption) {
        json.member("rightOption", std::to_string(*payload.rightOption));
    }
    return json.done();
}

// ---------------------------------------------------------------------------
// The bridge

BrowserOverlayBridge::BrowserOverlayBridge(std::unique_ptr<GameUiPage> host_page) : page(std::move(host_page)) {}

std::optional<std::string> BrowserOverlayBridge::consume_action()
{
    // Without a page there is no word, which _handle_action() treats as nothing to do.
    return page->present() ? page->consume_action() : std::nullopt;
}

void BrowserOverlayBridge::sync(const StatePayload& payload)
{
    // Noted on each call, so that offer_again() can tell whether the latest payload found a page.
    // The cache stays untouched without one, and the same text can still go out later.
    missed_offer = !page->present();
    if (missed_offer) {
        return;
    }
    std::string text = payload_json(payload);
    // The comparison is made on the finished JSON, so a frame that changes nothing visible to the
    // page costs no call to it.
    if (_cache == text) {
        return;
    }
    // Counted as sent before the call: a page that fails is not offered the same text again.
    _cache = text;
    page->set_state(text);
}

void BrowserOverlayBridge::focus()
{
    if (page->present()) {
        page->focus_canvas();
    }
}

// ---------------------------------------------------------------------------
// Actions

std::optional<int> option_action_index(std::string_view word)
{
    return indexed_action(word, PAGE_ACTION_OPTION_PREFIX);
}

namespace {

// The number after `prefix`, of one to `longest` digits.
std::optional<int> number_after(std::string_view word, std::string_view prefix, std::size_t longest)
{
    // The length is checked before any digit is read, which bounds the result. With a longest of
    // 2, the prefix followed by "7" or "07" gives 7, while the prefix alone or with "123" gives
    // nothing.
    if (word.size() <= prefix.size() || word.size() > prefix.size() + longest || !word.starts_with(prefix)) {
        return std::nullopt;
    }
    int number = 0;
    for (const char digit : word.substr(prefix.size())) {
        // Signs and spaces are refused along with letters, so the result is never negative.
        if (digit < '0' || digit > '9') {
            return std::nullopt;
        }
        number = number * 10 + (digit - '0');
    }
    return number;
}

} // namespace

std::optional<int> indexed_action(std::string_view word, std::string_view prefix)
{
    // Two digits allow 0 to 99; whether such an entry exists is left to whoever applies the
    // action.
    return number_after(word, prefix, 2);
}

std::optional<int> player_id_action(std::string_view word, std::string_view prefix)
{
    // Five digits allow ids up to 99999, which fits an int without overflow.
    return number_after(word, prefix, 5);
}

std::optional<Action> page_action(std::string_view word, const FlowState& view)
{
    // Start, next, menu, guide and settings are tied to a state here, and in a wrong state they
    // give no action. The other words become actions in any state. A prefix followed by something
    // that is no valid number falls through to the later tests.
    const GameState state = view.state;
    if (word == PAGE_ACTION_START && state == GameState::MENU) {
        return action::Start{};
    }
    // The last level's dialog sends this same word, so finishing the final level also passes
    // through NextLevel.
    if (word == PAGE_ACTION_NEXT && state == GameState::LEVEL_COMPLETE) {
        return action::NextLevel{};
    }
    // The page's own way out of a question, a dialog or the guide (its button,
    // or Esc wherever the focus is).
    if (word == PAGE_ACTION_MENU && state != GameState::MENU) {
        return action::Back{};
    }
    // The menu's guide button: the same screen as the I key on the menu.
    if (word == PAGE_ACTION_GUIDE && state == GameState::MENU) {
        return action::OpenGuide{};
    }
    if (word == PAGE_ACTION_SETTINGS && state == GameState::MENU) {
        return action::OpenSettings{};
    }
    // The flow drops a toggle outside the settings or past the last one.
    if (const auto toggle = indexed_action(word, PAGE_ACTION_SETTING_PREFIX)) {
        return action::ToggleSetting{*toggle};
    }
    if (const auto player = player_id_action(word, PAGE_ACTION_PLAYER_PREFIX)) {
        return action::ChoosePlayer{*player};
    }
    // Naming a new player and renaming share one action; UNNAMED_PLAYER in place of an id marks
    // the new one.
    if (word == PAGE_ACTION_NEW_PLAYER) {
        return action::StartNaming{UNNAMED_PLAYER};
    }
    if (const auto renamed = player_id_action(word, PAGE_ACTION_RENAME_PREFIX)) {
        return action::StartNaming{*renamed};
    }
    if (const auto removed = player_id_action(word, PAGE_ACTION_REMOVE_PREFIX)) {
        return action::RemovePlayer{*removed};
    }
    if (const auto label = indexed_action(word, PAGE_ACTION_LABEL_PREFIX)) {
        return action::PickLabel{*label};
    }
    // The page's field holds the whole name: the flow takes what a name may hold of it.
    if (word.starts_with(PAGE_ACTION_NAME_PREFIX)) {
        // Copied into a string of its own, since word is only a view of the caller's text. Nothing
        // after the prefix gives an empty name.
        return action::ConfirmName{std::string(word.substr(PAGE_ACTION_NAME_PREFIX.size()))};
    }
    // The same answer as a tap on the canvas button: the flow drops it outside
    // a question, in a study phase or past the last option.
    if (const auto option = option_action_index(word)) {
        return action::Answer{*option};
    }
    return std::nullopt;
}

void _handle_action(ChoiceGame& game, const std::optional<std::string>& word, BrowserOverlayBridge& bridge)
{
    // No word and a word without meaning in this state both end here or just below, with the game
    // and the focus untouched.
    if (!word) {
        return;
    }
    const std::optional<Action> meant = page_action(*word, game.view());
    if (!meant) {
        return;
    }
    game.apply(*meant);
    // The page's buttons hand the keys back to the canvas once the screen changes;
    // a toggle keeps the focus on the page's own button, and the players' and
    // name panels keep it on theirs.
    const GameState now = game.view().state;
    // The state is read after apply(), so the new screen decides. Leaving the players' panel for
    // the menu returns the focus to the canvas, while an action that stays on the panel does not.
    // An answer never moves it.
    if (!std::holds_alternative<action::Answer>(*meant) && !std::holds_alternative<action::ToggleSetting>(*meant) &&
        now != GameState::PLAYERS && now != GameState::NAME_ENTRY) {
        bridge.focus();
    }
}

// ---------------------------------------------------------------------------
// Records

namespace {

// The page's chart keeps its marks this far from the ends and from the top and bottom.
constexpr int PAGE_CHART_INSET_X = 12;
constexpr int PAGE_CHART_INSET_Y = 8;

// Does the work of json_array() for any range, fixed arrays included. It has no index to test, so
// a flag decides where the commas go.
std::string json_list(const auto& items, const auto& write_item)
{
    std::string out = "[";
    bool first = true;
    for (const auto& item : items) {
        out += first ? "" : ", ";
        first = false;
        out += write_item(item);
    }
    return out + "]";
}

} // namespace

std::string js_number(double value)
{
    // Whole numbers are written without a point, 2.0 as "2", where json_real() would give "2.0".
    // The limit of 1e15 keeps the cast well inside long long and the value exact.
    if (value == std::floor(value) && std::abs(value) < 1e15) {
        return std::to_string(static_cast<long long>(value));
    }
    // The shortest text that reads back as the same number, as JavaScript writes it.
    char text[32];
    // The same search as in json_real(): 12.5 comes out at three digits.
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        if (std::strtod(text, nullptr) == value) {
            break;
        }
    }
    return text;
}

std::string records_json(const RecordsSummary& summary)
{
    // Wraps json_string() so that it can be passed to json_list() as the writer for plain strings.
    const auto text = [](const std::string& value) { return json_string(value); };
    std::string out = "{";
    out += "\"sessions\": " + std::to_string(summary.sessions);
    out += ", \"completedGames\": " + std::to_string(summary.completed_games);
    out += ", \"highestLevel\": " + std::to_string(summary.highest_level);
    out += ", \"malformedRows\": " + std::to_string(summary.malformed_rows);
    out += ", \"title\": " + json_string(records_title(summary));
    out += ", \"overview\": " + json_list(records_overview(summary), text);
    out += ", \"note\": " + json_string(records_note(summary));
    out += ", \"accuracyTitle\": " + json_string(RECORDS_ACCURACY_TITLE);
    // json_list() hands over items only, so the position is counted here. It relies on each point
    // being written once and in order; the chart spreads its marks by this index and the number of
    // points.
    std::size_t index = 0;
    out += ", \"accuracy\": " + json_list(summary.accuracy, [&](const AccuracyPoint& point) {
               // Where the page's chart marks it, in its view box.
               const ChartSpot spot =
                   accuracy_chart_spot(index++, summary.accuracy.size(), point.percent, PAGE_ACCURACY_CHART_WIDTH,
                                       PAGE_ACCURACY_CHART_HEIGHT, PAGE_CHART_INSET_X, PAGE_CHART_INSET_Y);
               return "{\"label\": " + json_string(records_day_and_time(point.started_at)) +
                      ", \"day\": " + json_string(records_day(point.started_at)) +
                      ", \"percent\": " + std::to_string(point.percent) + ", \"x\": " + js_number(spot.x) +
                      ", \"y\": " + js_number(spot.y) + "}";
           });
    out += ", \"weeksTitle\": " + json_string(records_weeks_title(summary));
    // The goal is kept in minutes and sent in seconds, the unit of the weeks below: 30 becomes
    // 1800. The long long factor keeps the product from overflowing an int. Without a goal the
    // member is left out.
    if (summary.weekly_goal > 0) {
        out += ", \"weeklyGoalSeconds\": " + std::to_string(60LL * summary.weekly_goal);
    }
    // Each week carries its time twice, as a number of seconds to calculate with and as finished
    // text to show.
    out += ", \"weeks\": " + json_list(summary.weeks, [](const WeekMinutes& week) {
               return "{\"label\": " + json_string(records_week(week.monday)) +
                      ", \"seconds\": " + std::to_string(week.seconds) +
                      ", \"minutes\": " + json_string(records_week_minutes(week)) + "}";
           });
    out += ", \"recentTitle\": " + json_string(RECORDS_RECENT_TITLE);
    out += ", \"columns\": " + json_list(RECORDS_COLUMNS, [](const char* name) { return json_string(name); });
    // Nested lists: one inner array of cell texts for each session.
    out += ", \"recent\": " + json_list(summary.recent, [&](const SessionRecord& session) {
               return json_list(records_session_cells(session), text);
           });
    return out + "}";
}

SettingsRecord settings_record(const FlowState& view, const LanguageManager& texts)
{
    return {texts.get_text("settings_title"), settings_screen_lines(view, texts)};
}

std::string player_item_action(const PlayersItem& item)
{
    // The counterpart of page_action(): id 7 becomes the prefix and "7", which player_id_action()
    // reads back. That reading takes five digits at most, so ids must stay within them. The back
    // item shares the general menu word.
    switch (item.kind) {
    case PlayersItem::Kind::player:
        return std::string(PAGE_ACTION_PLAYER_PREFIX) + std::to_string(item.id);
    case PlayersItem::Kind::add:
        return std::string(PAGE_ACTION_NEW_PLAYER);
    case PlayersItem::Kind::rename:
        return std::string(PAGE_ACTION_RENAME_PREFIX) + std::to_string(item.id);
    case PlayersItem::Kind::remove:
        return std::string(PAGE_ACTION_REMOVE_PREFIX) + std::to_string(item.id);
    case PlayersItem::Kind::back:
        return std::string(PAGE_ACTION_MENU);
    }
    // Reached only by a value outside the listed kinds; the switch has no default, so a compiler
    // can warn when a new kind is not handled.
    return {};
}

PlayersRecord players_record(const FlowState& view, const LanguageManager& texts)
{
    // The three empty fields are filled below: names and actions from the items, the note only
    // while a removal waits to be confirmed.
    PlayersRecord record{texts.get_text("players_title"), {}, {}, {}, texts.get_text("settings_back")};
    const PlayerBook& book = view.players;
    for (const PlayersItem& item : players_screen_items(book)) {
        std::string label;
        switch (item.kind) {
        case PlayersItem::Kind::player:
            label = shown_player_name(book, item.id, texts);
            break;
        case PlayersItem::Kind::add:
            label = texts.get_text("new_player");
            break;
        case PlayersItem::Kind::rename:
            label = texts.get_text("rename_player");
            break;
        case PlayersItem::Kind::remove:
            label = texts.get_text("remove_player");
            break;
        case PlayersItem::Kind::back:
            continue; // the panel's own button
        }
        // Only the remove button asks, and only after a first press. Players go into the names and
        // the remaining kinds into the actions, each keeping the order of players_screen_items().
        const bool asking = item.kind == PlayersItem::Kind::remove && view.removal_asked;
        (item.kind == PlayersItem::Kind::player ? record.names : record.actions)
            .push_back({label, player_item_action(item),
                        item.kind == PlayersItem::Kind::player && item.id == book.current, item_can_act(book, item),
                        asking});
    }
    if (view.removal_asked) {
        record.note = texts.get_text("remove_player_again");
    }
    return record;
}

NamingRecord naming_record(const FlowState& view, const LanguageManager& texts)
{
    // name_problem holds the key of a text, not the text itself, so it is looked up here; an empty
    // key means there is nothing to report.
    NamingRecord record{texts.get_text("name_title"),
                        view.name_draft,
                        {},
                        view.name_problem.empty() ? std::string() : texts.get_text(view.name_problem),
                        "확인",
                        "취소"};
    for (const std::string_view label : NAME_LABELS) {
        record.labels.emplace_back(label);
    }
    return record;
}

std::string page_texts_json(const LanguageManager& texts)
{
    // Depends on the language texts alone and not on the game's state, so it has no part in the
    // payload sent by sync().
    return JsonObject()
        .member("guide", json_strings(license_lines()))
        .member("correct", json_string(texts.get_text("correct")))
        .member("wrong", json_string(texts.get_text("wrong")))
        .member("tryAgain", json_string(texts.get_text("try_again_prompt")))
        .member("answerShown", json_string(texts.get_text("answer_shown")))
        .done();
}

// ---------------------------------------------------------------------------
// Installation

WebDomOverlay::WebDomOverlay(ChoiceGame& game, std::unique_ptr<GameUiPage> page) : bridge(std::move(page))
{
    // Without a renderer there is nothing to redirect, but the bridge is already set up and page
    // words still reach the game.
    UIRenderer* ui = game.renderer();
    if (!ui) {
        return;
    }
    // The callbacks below keep a reference to this object, so it must live as long as the renderer
    // may call them. They draw nothing and only record what would have been drawn.
    OverlayCapture& capture = _vexo_overlay_capture;
    // Nothing to record: _build_payload() takes the menu from the game's state.
    ui->draw_menu = [] {};
    ui->draw_license = [&capture](int) { capture.modal = guide_dialog(); };
    // The colour is dropped, as the payload has a field for the toast's text only.
    ui->draw_feedback = [&capture](const std::string& text, Color) { capture.toast = text; };
    ui->draw_level_complete = [&capture](const UIRenderer::Lines& lines, bool is_last) {
        capture.modal = level_complete_dialog(lines, is_last);
    };
    ui->draw_game_complete = [&capture](const UIRenderer::Lines& lines) {
        capture.modal = game_complete_dialog(lines);
    };
    ui->draw_top_bar = [&capture](const UIRenderer::Lines& left, const std::optional<std::string>& center,
                                  const std::optional<UIRenderer::Lines>& right) {
        // Missing centre and right parts become empty, so a recorded bar is complete.
        capture.hud = TopBarRecord{left, _safe_text(center), right.value_or(UIRenderer::Lines{})};
    };
}

void WebDomOverlay::before_update(ChoiceGame& game)
{
    const std::optional<std::string> word = bridge.consume_action();
    // Tells that the page sent something, even if the word then has no meaning in the current
    // state.
    heard_word = word.has_value();
    _handle_action(game, word, bridge);
}

void WebDomOverlay::before_draw(ChoiceGame& game)
{
    // Callbacks run only for what is on screen, so without this reset a dialog or toast from an
    // earlier frame would stay in the payload. The content blocks are cleared for the same reason.
    _vexo_overlay_capture = OverlayCapture{};
    game._reset_web_content_blocks();
}

void WebDomOverlay::after_draw(ChoiceGame& game)
{
    // Kept after sending, so that offer_again() can repeat it without drawing a new frame.
    last_payload = _build_payload(game, _vexo_overlay_capture);
    bridge.sync(*last_payload);
}

void WebDomOverlay::offer_again()
{
    // Does nothing before the first after_draw(), or when the last sync() found a page. If the
    // page is still absent, sync() notes another miss and a later call can try again.
    if (last_payload && bridge.missed_last_offer()) {
        bridge.sync(*last_payload);
    }
}

ChoiceGame& apply_web_dom_overlay(ChoiceGame& game, std::string_view /*bundle*/, bool force,
                                  std::unique_ptr<GameUiPage> page)
{
    // Outside the browser the game keeps its own drawing unless force is set.
    if (!IS_WEB_PLATFORM && !force) {
        return game;
    }
    // A page passed in takes precedence; a null one is replaced by browser_page(). The game takes
    // ownership of the overlay.
    game.install_overlay(std::make_unique<WebDomOverlay>(game, page ? std::move(page) : browser_page()));
    return game;
}

WebDomOverlay* installed_overlay(ChoiceGame& game)
{
    // Gives null when no overlay is installed or when it is of another type, so callers must check
    // the result.
    return dynamic_cast<WebDomOverlay*>(game.installed_frame_overlay());
}
