#include "screens/settings_screen.hpp"

#include "screens/keyboard_nav.hpp"

#include "screens/senior_helpers.hpp"
#include <algorithm>

namespace {

constexpr int TITLE_Y = 110;
constexpr int FIRST_TOGGLE_TOP = 165;
constexpr int TOGGLE_WIDTH = 760;
// A row and the room to the next one, where the screen has it; a low screen
// brings them closer (the rings need 12 px between two rows).
constexpr int TOGGLE_STEP = 120;
constexpr int TOGGLE_SPACING = 16;
// Every row, the player's too, at least this high...
constexpr int LOWEST_TOGGLE = 64;
constexpr int MOST_ROWS = static_cast<int>(SETTING_ROWS) + 1;
// ...which a low screen makes room for: the rows start under the title's
// ink, the rings' 12 px and a little apart, and the way back lower down.
constexpr int LOW_FIRST_TOGGLE_TOP = 150;
constexpr int LOW_TOGGLE_SPACING = 14;
constexpr int BACK_HEIGHT = 84;
constexpr int BACK_ABOVE_BOTTOM = 150;
constexpr int LOW_BACK_ABOVE_BOTTOM = 110;
constexpr int BOX_SIZE = 52;
constexpr int INSIDE_MARGIN = 28;

// The box at the toggle's left: outlined when off; filled, with a white tick, when on.
void draw_check_box(const DrawTarget& target, const Rect& toggle, bool on)
{
    const Rect box{toggle.x + INSIDE_MARGIN, toggle.center().y - BOX_SIZE / 2, BOX_SIZE, BOX_SIZE};
    if (on) {
        fill_rounded_rect(target, box, COLORS.BLACK, 8);
        draw_thick_line(target, {box.x + 12, box.y + 27}, {box.x + 22, box.y + 38}, 6, COLORS.WHITE);
        draw_thick_line(target, {box.x + 22, box.y + 38}, {box.x + 40, box.y + 14}, 6, COLORS.WHITE);
    } else {
        draw_rounded_outline(target, box, COLORS.BLACK, 4, 8);
    }
}

} // namespace

SettingsScreen::SettingsScreen(int screen_width, int screen_height) : width(screen_width), height(screen_height) {}

bool SettingsScreen::low_screen() const
{
    const int room = height - BACK_ABOVE_BOTTOM - TOGGLE_SPACING - FIRST_TOGGLE_TOP;
    return (room + TOGGLE_SPACING) / MOST_ROWS < LOWEST_TOGGLE + TOGGLE_SPACING;
}

std::vector<Rect> SettingsScreen::toggle_rects(int rows) const
{
    const bool low = low_screen();
    const int first_top = low ? LOW_FIRST_TOGGLE_TOP : FIRST_TOGGLE_TOP;
    const int spacing = low ? LOW_TOGGLE_SPACING : TOGGLE_SPACING;
    const int room = back_rect().y - spacing - first_top;
    const int step = std::min(TOGGLE_STEP, (room + spacing) / std::max(1, rows));
    std::vector<Rect> rects;
    for (int i = 0; i < rows; ++i) {
        rects.push_back(
            {(width - TOGGLE_WIDTH) / 2, first_top + static_cast<int>(i) * step, TOGGLE_WIDTH, step - spacing});
    }
    return rects;
}

Rect SettingsScreen::back_rect() const
{
    return {(width - 340) / 2, height - (low_screen() ? LOW_BACK_ABOVE_BOTTOM : BACK_ABOVE_BOTTOM), 340, BACK_HEIGHT};
}

void SettingsScreen::draw(const GameFlow& flow, const Canvas& canvas)
{
    const DrawTarget target = canvas.ui.target();
    const LanguageManager& texts = flow.texts();
    const FlowState& view = flow.view();
    TextImageCache* cache = &canvas.ui.text_images();
    draw_text(target, canvas.ui.large(), texts.get_text("settings_title"), COLORS.BLACK, Anchor::center,
              {width / 2, TITLE_Y}, cache);
    const std::vector<Rect> toggles = toggle_rects(view.setting_row_count());
    const std::vector<SettingLine> lines = settings_screen_lines(view, texts);
    for (std::size_t i = 0; i < toggles.size() && i < lines.size(); ++i) {
        const Rect& rect = toggles[i];
        const SettingLine& line = lines[i];
        draw_panel(target, rect, COLORS.WHITE, COLORS.BLACK, 18, 3);
        // A choice has no box: a tap steps it on, and its state says where it is.
        if (!line.choice) {
            draw_check_box(target, rect, line.on);
        }
        TTF_Font* font = canvas.ui.medium();
        const int text_top = rect.center().y - (font ? TTF_FontHeight(font) : 0) / 2;
        draw_text(target, font, line.label, COLORS.BLACK, Anchor::midleft,
                  {rect.x + INSIDE_MARGIN + BOX_SIZE + 24, rect.center().y}, cache);
        draw_text(target, font, line.state_text, COLORS.BLACK, Anchor::topright,
                  {rect.right() - INSIDE_MARGIN, text_top}, cache);
    }
    draw_button(target, back_rect(), texts.get_text("settings_back"), canvas.ui.small(), COLORS.WHITE, COLORS.BLACK,
                COLORS.BLACK, cache);
    const Rect focused = view.settings_focus < static_cast<int>(toggles.size())
                             ? toggles[static_cast<std::size_t>(view.settings_focus)]
                             : back_rect();
    draw_rect_focus(target, focused, COLORS.ACCENT);
}

std::optional<Action> SettingsScreen::action_for(const Input& input, const FlowState& view) const
{
    switch (input.kind) {
    case Input::Kind::key:
        return choosing_key_action(input.key);
    case Input::Kind::press: {
        const std::vector<Rect> toggles = toggle_rects(view.setting_row_count());
        for (std::size_t i = 0; i < toggles.size(); ++i) {
            if (toggles[i].contains(input.at)) {
                return action::ToggleSetting{static_cast<int>(i)};
            }
        }
        if (back_rect().contains(input.at)) {
            return action::Back{};
        }
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}
