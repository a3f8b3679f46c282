/*
 * Lays out and draws the screens for choosing, adding, renaming and removing players and for
 * entering a name, and supplies the menu's name rectangles. Drawing and input handling work out
 * their rectangles with the same functions, so a tap lands on what is seen. On the players' screen
 * an item and its rectangle share an index, which is also what the keyboard focus counts. The
 * screens hold nothing but their size: the name so far, the focus and a pending removal are read
 * from the flow's view, and input comes back as an action for the flow to carry out.
 */
#include "screens/players_screen.hpp"

#include "screens/keyboard_nav.hpp"
#include "screens/senior_helpers.hpp"

#include <algorithm>

namespace {

constexpr int TITLE_Y = 90;
constexpr int SIDE_MARGIN = 60;
constexpr int GAP = 20;
constexpr int NAME_COLUMNS = 4;
constexpr int NAME_HEIGHT = 96;
constexpr int ACTION_HEIGHT = 84;
constexpr int BACK_WIDTH = 340;
// The room a label keeps at each side of its button, and the least size of its letters.
constexpr int LABEL_MARGIN = 14;
constexpr int SMALLEST_LABEL_SIZE = 20;

// Where the menu's names may go: under its week line, above "화면을 눌러 시작하세요".
constexpr int MENU_NAMES_TOP = 300;
constexpr int MENU_NAMES_BOTTOM_CLEARANCE = 215;

// Gives one of `count` equal buttons in a centred row; count must be above zero. On a screen 1280
// wide the row is cut from 1160 to 1000, three buttons get (1000 - 40) / 3 = 320 each, the row
// starts at 140 and the second button at 480.
Rect bottom_row_rect(int width, int height, int index, int count)
{
    const int row_width = std::min(width - 2 * SIDE_MARGIN, 1000);
    const int button_width = (row_width - GAP * (count - 1)) / count;
    const int left = (width - row_width) / 2;
    return {left + index * (button_width + GAP), height - 150, button_width, ACTION_HEIGHT};
}

// A player's button: filled in for the one who plays now.
void draw_player_button(const Canvas& canvas, const Rect& rect, const std::string& label, bool chosen)
{
    const Color fill = chosen ? COLORS.BLACK : COLORS.WHITE;
    const Color ink = chosen ? COLORS.WHITE : COLORS.BLACK;
    draw_button(canvas.ui.target(), rect, label, font_fitting(canvas.ui, label, rect), fill, COLORS.BLACK, ink,
                &canvas.ui.text_images());
}

// A button that cannot act now keeps its place, dimmed.
void draw_action_button(const Canvas& canvas, const Rect& rect, const std::string& label, bool can_act,
                        bool asking = false)
{
    // A question for confirmation outranks the other fills, while the ink depends on can_act
    // alone.
    const Color fill = asking ? COLORS.ERROR : can_act ? COLORS.WHITE : COLORS.LIGHT_GRAY;
    const Color ink = can_act ? COLORS.BLACK : COLORS.DARK_GRAY;
    draw_button(canvas.ui.target(), rect, label, font_fitting(canvas.ui, label, rect), fill, ink, ink,
                &canvas.ui.text_images());
}

std::string item_label(const PlayersItem& item, const PlayerBook& book, const LanguageManager& texts)
{
    switch (item.kind) {
    case PlayersItem::Kind::player:
        return shown_player_name(book, item.id, texts);
    case PlayersItem::Kind::add:
        return texts.get_text("new_player");
    case PlayersItem::Kind::rename:
        return texts.get_text("rename_player");
    case PlayersItem::Kind::remove:
        return texts.get_text("remove_player");
    case PlayersItem::Kind::back:
        return texts.get_text("settings_back");
    }
    // Reached only by a value outside the enumerators. As the switch has no default, a compiler
    // that warns of unhandled enumerators will point here when a kind is added.
    return {};
}

// The first rectangle that holds the point wins, and its index is the result; a tap in a gap gives
// nullopt.
std::optional<int> pressed(const std::vector<Rect>& rects, Point at)
{
    for (std::size_t i = 0; i < rects.size(); ++i) {
        if (rects[i].contains(at)) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

} // namespace

// Tries sizes from font_medium down in steps of 2 and takes the first at which the label leaves 14
// free at each side. With font_medium 40 and font_small 28 it measures 40, 38 and so on to 22; in
// a button 260 wide the label may take 232. The last size, 20, is returned without measuring, so a
// very long label can still be wider than its room.
TTF_Font* font_fitting(const UIRenderer& ui, std::string_view label, const Rect& rect)
{
    // Down past the small font where it must: a long name on a narrow screen
    // is better whole in smaller letters than cut.
    const int largest = ui.screen_sizes().font_medium;
    // When font_small is itself below 20, that smaller size is the limit.
    const int smallest = std::min(ui.screen_sizes().font_small, SMALLEST_LABEL_SIZE);
    for (int size = largest; size > smallest; size -= 2) {
        TTF_Font* font = ui.font_book().at(size);
        if (font && text_width(font, label) <= rect.w - 2 * LABEL_MARGIN) {
            return font;
        }
    }
    return ui.font_book().at(smallest);
}

// Adding and renaming share one action: UNNAMED_PLAYER in place of an id marks a new player.
// Whether the item can act at present is not tested here, so the caller has to do it first.
std::optional<Action> action_of_item(const PlayersItem& item)
{
    switch (item.kind) {
    case PlayersItem::Kind::player:
        return action::ChoosePlayer{item.id};
    case PlayersItem::Kind::add:
        return action::StartNaming{UNNAMED_PLAYER};
    case PlayersItem::Kind::rename:
        return action::StartNaming{item.id};
    case PlayersItem::Kind::remove:
        return action::RemovePlayer{item.id};
    case PlayersItem::Kind::back:
        return action::Back{};
    }
    return std::nullopt;
}

std::vector<Rect> menu_player_rects(int screen_width, int screen_height, int count)
{
    const Rect area{SIDE_MARGIN, MENU_NAMES_TOP, screen_width - 2 * SIDE_MARGIN,
                    screen_height - MENU_NAMES_BOTTOM_CLEARANCE - MENU_NAMES_TOP};
    // Two rows and the gap between them must fit. At a screen height of 720 the area is 720 - 215
    // - 300 = 205 high, so a name gets (205 - 20) / 2 = 92 instead of 96, and two rows take 204.
    const int height = std::min(NAME_HEIGHT, (area.h - GAP) / 2);
    return get_grid_rects(area, count, NAME_COLUMNS, height, GAP);
}

// ---------------------------------------------------------------------------
// The players' screen

PlayersScreen::PlayersScreen(int screen_width, int screen_height) : width(screen_width), height(screen_height) {}

std::vector<Rect> PlayersScreen::item_rects(const PlayerBook& book) const
{
    const std::vector<PlayersItem> items = players_screen_items(book);
    // Counts on players_screen_items ending in four entries that are not players, in the order
    // add, rename, remove, back. With three players there are seven items: rectangles 0 to 2 are
    // names, 3 to 5 the actions and 6 the way back. Another closing entry needs a change here, in
    // the loop below and in draw.
    const int player_count = static_cast<int>(items.size()) - 4;
    const Rect names{SIDE_MARGIN, TITLE_Y + 60, width - 2 * SIDE_MARGIN, 2 * NAME_HEIGHT + GAP};
    std::vector<Rect> rects = get_grid_rects(names, player_count, NAME_COLUMNS, NAME_HEIGHT, GAP);
    // The actions lie under the full two rows of names even when one row is filled, so they stay
    // in place as players come and go.
    const int actions_top = names.bottom() + 40;
    const int action_width = (names.w - 2 * GAP) / 3;
    for (int i = 0; i < 3; ++i) {
        rects.push_back({names.x + i * (action_width + GAP), actions_top, action_width, ACTION_HEIGHT});
    }
    rects.push_back({(width - BACK_WIDTH) / 2, height - 150, BACK_WIDTH, ACTION_HEIGHT});
    return rects;
}

void PlayersScreen::draw(const GameFlow& flow, const Canvas& canvas)
{
    const FlowState& view = flow.view();
    const LanguageManager& texts = flow.texts();
    TextImageCache* cache = &canvas.ui.text_images();
    draw_text(canvas.ui.target(), canvas.ui.large(), texts.get_text("players_title"), COLORS.BLACK, Anchor::center,
              {width / 2, TITLE_Y}, cache);
    const std::vector<PlayersItem> items = players_screen_items(view.players);
    const std::vector<Rect> rects = item_rects(view.players);
    // Both bounds are tested, so a difference between the two lists' lengths cannot lead to a read
    // past either end.
    for (std::size_t i = 0; i < items.size() && i < rects.size(); ++i) {
        const PlayersItem& item = items[i];
        const std::string label = item_label(item, view.players, texts);
        if (item.kind == PlayersItem::Kind::player) {
            draw_player_button(canvas, rects[i], label, item.id == view.players.current);
        } else {
            // Only the remove button changes its look while the removal waits for a second press.
            const bool asking = item.kind == PlayersItem::Kind::remove && view.removal_asked;
            draw_action_button(canvas, rects[i], label, item_can_act(view.players, item), asking);
        }
    }
    if (view.removal_asked) {
        // Remove is the last item but one, just before back, so its rectangle gives the height for
        // the question.
        const Rect& remove = rects[items.size() - 2];
        draw_text(canvas.ui.target(), canvas.ui.small(), texts.get_text("remove_player_again"), COLORS.BLACK,
                  Anchor::midtop, {width / 2, remove.bottom() + 16}, cache);
    }
    // A focus outside the list, such as -1, draws no ring.
    if (view.players_focus >= 0 && view.players_focus < static_cast<int>(rects.size())) {
        draw_rect_focus(canvas.ui.target(), rects[static_cast<std::size_t>(view.players_focus)], COLORS.ACCENT);
    }
}

std::optional<Action> PlayersScreen::action_for(const Input& input, const FlowState& view) const
{
    const std::vector<PlayersItem> items = players_screen_items(view.players);
    const std::vector<Rect> rects = item_rects(view.players);
    // Pointer and keyboard both go through this check, so a dimmed item gives no action either
    // way. The index must be valid for items.
    const auto act_on = [&](int index) -> std::optional<Action> {
        const PlayersItem& item = items[static_cast<std::size_t>(index)];
        return item_can_act(view.players, item) ? action_of_item(item) : std::nullopt;
    };
    switch (input.kind) {
    case Input::Kind::key:
        if (input.key == SDLK_ESCAPE) {
            return action::Back{};
        }
        // With no item in focus the confirm key falls through and does nothing.
        if (is_confirm_key(input.key) && view.players_focus >= 0 &&
            view.players_focus < static_cast<int>(items.size())) {
            return act_on(view.players_focus);
        }
        if (arrow_direction(input.key)) {
            // The screen is const and does not move the focus itself: it works out the new index
            // from where the rectangles lie and leaves storing it to the flow.
            return action::FocusItem{move_rect_focus(rects, view.players_focus, input.key)};
        }
        return std::nullopt;
    case Input::Kind::press:
        if (const std::optional<int> index = pressed(rects, input.at)) {
            return act_on(*index);
        }
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

// ---------------------------------------------------------------------------
// The name screen

NameScreen::NameScreen(int screen_width, int screen_height) : width(screen_width), height(screen_height) {}

Rect NameScreen::name_box() const
{
    return {(width - 600) / 2, 130, 600, 100};
}

std::vector<Rect> NameScreen::label_rects() const
{
    // Starts at 300, leaving 70 below the name box, which ends at 230; the message about a refused
    // name is centred in between, at 266. The order of the rectangles is that of NAME_LABELS.
    const Rect area{SIDE_MARGIN, 300, width - 2 * SIDE_MARGIN, 2 * ACTION_HEIGHT + GAP};
    return get_grid_rects(area, static_cast<int>(NAME_LABELS.size()), NAME_COLUMNS, ACTION_HEIGHT, GAP);
}

Rect NameScreen::erase_rect() const
{
    return bottom_row_rect(width, height, 0, 3);
}

Rect NameScreen::confirm_rect() const
{
    return bottom_row_rect(width, height, 1, 3);
}

Rect NameScreen::cancel_rect() const
{
    return bottom_row_rect(width, height, 2, 3);
}

void NameScreen::draw(const GameFlow& flow, const Canvas& canvas)
{
    const FlowState& view = flow.view();
    const LanguageManager& texts = flow.texts();
    const DrawTarget target = canvas.ui.target();
    TextImageCache* cache = &canvas.ui.text_images();
    draw_text(target, canvas.ui.medium(), texts.get_text("name_title"), COLORS.BLACK, Anchor::center, {width / 2, 70},
              cache);
    const Rect box = name_box();
    draw_panel(target, box, COLORS.WHITE, COLORS.BLACK, 18, 3);
    // The name so far, then the syllable in the making, underlined, and the place of the next letter.
    TTF_Font* font = canvas.ui.large();
    // Both parts are measured before drawing, so they are centred as one text. With the box's
    // centre at 640, a draft 120 wide and a syllable 40 wide, the draft starts at 560, the
    // syllable at 680 and the caret stands at 724.
    const int name_width = text_width(font, view.name_draft);
    const int composing_width = text_width(font, view.name_composing);
    const int left = box.center().x - (name_width + composing_width) / 2;
    draw_text(target, font, view.name_draft, COLORS.BLACK, Anchor::midleft, {left, box.center().y}, cache);
    if (!view.name_composing.empty()) {
        const Rect made = draw_text(target, font, view.name_composing, COLORS.BLACK, Anchor::midleft,
                                    {left + name_width, box.center().y}, cache);
        // The underline follows the rectangle draw_text returned, so it is as wide as the syllable
        // drawn.
        draw_thick_line(target, {made.x, made.bottom() - 4}, {made.right(), made.bottom() - 4}, 3, COLORS.BLACK);
    }
    const int caret_x = left + name_width + composing_width + 4;
    draw_thick_line(target, {caret_x, box.y + 20}, {caret_x, box.bottom() - 20}, 3, COLORS.BLACK);
    if (!view.name_problem.empty()) {
        // name_problem holds a text key, not the message itself; it is looked up here in the
        // current language.
        draw_text(target, canvas.ui.medium(), texts.get_text(view.name_problem), COLORS.BLACK, Anchor::center,
                  {width / 2, box.bottom() + 36}, cache);
    }
    const std::vector<Rect> labels = label_rects();
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const std::string label(NAME_LABELS[i]);
        // A label is filled in while the draft is exactly the same text, so typing one more letter
        // clears the mark.
        draw_player_button(canvas, labels[i], label, label == view.name_draft);
    }
    // Erase and confirm are dimmed while the draft is empty. This affects the drawing only:
    // action_for does not look at the view and reports their presses regardless.
    draw_action_button(canvas, erase_rect(), texts.get_text("erase_letter"), !view.name_draft.empty());
    draw_action_button(canvas, confirm_rect(), texts.get_text("name_ok"), !view.name_draft.empty());
    draw_action_button(canvas, cancel_rect(), texts.get_text("name_cancel"), true);
}

// Finished text and a syllable still being composed arrive as separate kinds of input and stay
// separate actions, so the flow can replace the unfinished part without touching the draft.
std::optional<Action> NameScreen::action_for(const Input& input, const FlowState& /*view*/) const
{
    switch (input.kind) {
    case Input::Kind::text:
        return action::TypeText{input.text};
    case Input::Kind::composing:
        return action::ComposeText{input.text};
    case Input::Kind::key:
        // Space is a letter here: it arrives as text.
        if (input.key == SDLK_ESCAPE) {
            return action::Back{};
        }
        // The two Enter keys are named here instead of using is_confirm_key, as the players'
        // screen does.
        if (input.key == SDLK_RETURN || input.key == SDLK_KP_ENTER) {
            return action::ConfirmName{};
        }
        if (input.key == SDLK_BACKSPACE) {
            return action::EraseLetter{};
        }
        return std::nullopt;
    case Input::Kind::press: {
        if (const std::optional<int> label = pressed(label_rects(), input.at)) {
            // The index passed on is a place in NAME_LABELS, which holds because label_rects makes
            // one rectangle per label in that order.
            return action::PickLabel{*label};
        }
        if (erase_rect().contains(input.at)) {
            return action::EraseLetter{};
        }
        if (confirm_rect().contains(input.at)) {
            return action::ConfirmName{};
        }
        if (cancel_rect().contains(input.at)) {
            return action::Back{};
        }
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}
