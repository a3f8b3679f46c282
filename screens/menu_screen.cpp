/*
 * Draws the menu and turns input on it into actions. draw_player_names() and player_action() build
 * the items and rectangles from the player book and the same screen size, so a press is tested
 * against the buttons as drawn. On the desktop action_for() asks player_action() first and goes on
 * to the menu's own keys and buttons only when that gives nothing. The screen keeps just its size
 * and the desktop flag; the players and the week line come from the flow.
 */
#include "screens/menu_screen.hpp"

#include "screens/players_screen.hpp"
#include "screens/senior_helpers.hpp"

#include <algorithm>

namespace {

// Under the subtitle, clear of the buttons in the corners.
constexpr int WEEK_LINE_Y = 265;

} // namespace

MenuScreen::MenuScreen(int screen_width, int screen_height, bool desktop_buttons)
    : width(screen_width), height(screen_height), desktop(desktop_buttons)
{
}

void MenuScreen::draw(const GameFlow& flow, const Canvas& canvas)
{
    canvas.ui.draw_menu();
    // With a weekly goal, one line under the subtitle says how the week goes.
    if (const std::string& line = flow.view().week_line; desktop && !line.empty()) {
        draw_text(canvas.ui.target(), canvas.ui.medium(), line, COLORS.BLACK, Anchor::center, {width / 2, WEEK_LINE_Y},
                  &canvas.ui.text_images());
    }
    draw_player_names(flow, canvas);
}

void MenuScreen::draw_player_names(const GameFlow& flow, const Canvas& canvas) const
{
    const PlayerBook& book = flow.view().players;
    const std::vector<PlayersItem> items = menu_player_items(book);
    const std::vector<Rect> rects = menu_player_rects(width, height, static_cast<int>(items.size()));
    // Items and rectangles pair up by index; stopping at the shorter list keeps an item without a
    // rectangle from reading past the end. player_action() must use the same pairing.
    for (std::size_t i = 0; i < items.size() && i < rects.size(); ++i) {
        const PlayersItem& item = items[i];
        const bool chosen = item.kind == PlayersItem::Kind::player && item.id == book.current;
        const std::string label = item.kind == PlayersItem::Kind::player
                                      ? shown_player_name(book, item.id, flow.texts())
                                      : flow.texts().get_text("new_player");
        const Color fill = chosen ? COLORS.BLACK : COLORS.WHITE;
        const Color ink = chosen ? COLORS.WHITE : COLORS.BLACK;
        draw_button(canvas.ui.target(), rects[i], label, font_fitting(canvas.ui, label, rects[i]), fill, COLORS.BLACK,
                    ink, &canvas.ui.text_images());
    }
}

std::optional<Action> MenuScreen::player_action(const Input& input, const FlowState& view) const
{
    const std::vector<PlayersItem> items = menu_player_items(view.players);
    if (items.empty()) {
        return std::nullopt;
    }
    if (input.kind == Input::Kind::press) {
        const std::vector<Rect> rects = menu_player_rects(width, height, static_cast<int>(items.size()));
        for (std::size_t i = 0; i < items.size() && i < rects.size(); ++i) {
            if (rects[i].contains(input.at)) {
                return action_of_item(items[i]);
            }
        }
        // No player button was hit: action_for() goes on to the corner buttons.
        return std::nullopt;
    }
    // Left and right choose the player before or after the one chosen.
    if (input.kind == Input::Kind::key && (input.key == SDLK_LEFT || input.key == SDLK_RIGHT)) {
        // Only players take part in the stepping; the item for a new player is reached by a press.
        std::vector<int> ids;
        for (const PlayersItem& item : items) {
            if (item.kind == PlayersItem::Kind::player) {
                ids.push_back(item.id);
            }
        }
        const auto at = std::find(ids.begin(), ids.end(), view.players.current);
        // A current id missing from the list counts as the first, so with several players right
        // gives the second and left the last.
        const int index = at == ids.end() ? 0 : static_cast<int>(at - ids.begin());
        const int count = static_cast<int>(ids.size());
        // Wraps at both ends. Going left adds count - 1 rather than subtracting 1, which keeps the
        // operand of % from being negative: with three players, left from index 0 gives (0 + 2) %
        // 3 = 2.
        const int next = (index + (input.key == SDLK_RIGHT ? 1 : count - 1)) % count;
        return action::ChoosePlayer{ids[static_cast<std::size_t>(next)]};
    }
    return std::nullopt;
}

std::optional<Action> MenuScreen::action_for(const Input& input, const FlowState& view) const
{
    if (desktop) {
        if (std::optional<Action> chosen = player_action(input, view)) {
            return chosen;
        }
    }
    switch (input.kind) {
    case Input::Kind::key:
        // Works without the desktop flag, unlike the keys for records and settings below.
        if (input.key == SDLK_i) {
            return action::OpenGuide{};
        }
        if (input.key == SDLK_r && desktop) {
            return action::OpenRecords{};
        }
        if (input.key == SDLK_s && desktop) {
            return action::OpenSettings{};
        }
        if (is_confirm_key(input.key)) {
            return action::Start{};
        }
        return std::nullopt;
    case Input::Kind::press:
        if (desktop && records_button_rect(width).contains(input.at)) {
            return action::OpenRecords{};
        }
        if (desktop && guide_button_rect().contains(input.at)) {
            return action::OpenGuide{};
        }
        if (desktop && full_screen_button_rect(height).contains(input.at)) {
            return action::ToggleFullScreen{};
        }
        if (desktop && settings_button_rect(width, height).contains(input.at)) {
            return action::OpenSettings{};
        }
        // A press that hit no button starts the game, so a new button has to be tested above this
        // line. Without the desktop flag every press ends up here.
        return action::Start{};
    default:
        return std::nullopt;
    }
}
