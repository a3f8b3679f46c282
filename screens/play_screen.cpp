/*
 * Draws a question or a study screen from the flow's state and turns taps and keys into actions.
 * Each draw gathers the target, renderer and flow into a Frame, takes the study or the gameplay
 * path, and puts the feedback on top. Text goes one of two ways: rendered on the canvas or, in the
 * browser build, collected as content blocks. Drawing only appends to those blocks, so the owner
 * has to call clear_content_blocks between frames or old text piles up. The game's progress stays
 * in the flow; what is kept here between frames is the setup, fonts, fitted sizes and blocks.
 */
#include "screens/play_screen.hpp"

#include "screens/icons.hpp"
#include "screens/keyboard_nav.hpp"
#include "screens/platform_utils.hpp"
#include "screens/senior_helpers.hpp"

#include <algorithm>
#include <utility>

// Holds references into the canvas and the flow, so it must not outlive the draw call that builds
// it.
struct PlayScreen::Frame {
    DrawTarget target;
    UIRenderer& ui;
    const GameFlow& flow;
    const FlowState& view;
    const LanguageManager& texts;
};

namespace {

std::string numbered(const std::string& label, int number)
{
    return label + " " + std::to_string(number);
}

// A picture laid out at `where`; on a scaled board it goes (stretched, not
// enlarged beyond its file) into where that place is shown.
void blit_at(const DrawTarget& target, SDL_Surface* image, const Rect& where)
{
    if (!target.surface || !image) {
        return;
    }
    const Rect shown = target.view.to_window(where);
    // SDL writes the clipped rectangle back into the one it is given, so a local copy goes in. The
    // plain blit reads just x and y and keeps the picture's own size; the scaled one uses w and h
    // as well.
    SDL_Rect area{shown.x, shown.y, shown.w, shown.h};
    if (target.view.is_identity()) {
        SDL_BlitSurface(image, nullptr, target.surface, &area);
    } else {
        SDL_BlitScaled(image, nullptr, target.surface, &area);
    }
}

} // namespace

PlayScreen::PlayScreen(Setup play_setup)
    : setup(std::move(play_setup)), own_fonts([](int size) { return load_ui_font(size); })
{
}

// Keys are translated in whatever state the game is, while taps count only during PLAYING. The
// answer is the index of the rectangle under the tap, so option_rects must keep the order of the
// trial's options. While answering, a tap beside the options does nothing.
std::optional<Action> PlayScreen::action_for(const Input& input, const FlowState& view) const
{
    switch (input.kind) {
    case Input::Kind::key:
        return choosing_key_action(input.key);
    case Input::Kind::press:
        if (view.state != GameState::PLAYING) {
            return std::nullopt;
        }
        if (!view.answering()) {
            // Study material: a tap anywhere goes on.
            return action::Confirm{};
        }
        for (std::size_t i = 0; i < view.option_rects.size(); ++i) {
            if (view.option_rects[i].contains(input.at)) {
                return action::Answer{static_cast<int>(i)};
            }
        }
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

// A level's study screens go before a trial, even if there is a current one. With no trial, or
// until both the board and the prompt have a rectangle, nothing but the feedback can appear. The
// feedback is drawn last so that it lies over the board.
void PlayScreen::draw(const GameFlow& flow, const Canvas& canvas)
{
    const Frame frame{canvas.ui.target(), canvas.ui, flow, flow.view(), flow.texts()};
    if (frame.view.level_study_active()) {
        _draw_study_screen(frame);
    } else if (const Trial* trial = flow.current_trial(); trial && frame.view.board_rect && frame.view.prompt_rect) {
        _draw_gameplay(frame, *trial);
    }
    if (frame.view.feedback_timer > 0) {
        canvas.ui.draw_feedback(frame.view.feedback_text, frame.view.feedback_color);
    }
}

TTF_Font* PlayScreen::_sized_font(int size)
{
    // Returns the setup's font at this size, or one from own_fonts when the setup brought none.
    // The book keeps the font, so callers must not close it.
    return (setup.fonts ? *setup.fonts : own_fonts).at(size);
}

// Callers need not ask which build this is: outside the browser build nothing is stored, and empty
// text makes no block in either.
void PlayScreen::_add_web_content_block(const Rect& rect, std::string_view text, const BlockStyle& style)
{
    if (setup.browser_build && !text.empty()) {
        _web_content_blocks.push_back(make_content_block(rect, text, style));
    }
}

void PlayScreen::_draw_center_text(const Frame& frame, const Rect& rect, const std::string& text, TTF_Font* font,
                                   int font_size, int weight)
{
    // The page shows this text, so the canvas must not, or it would appear twice. The font goes
    // unused on this path, and font_size and weight matter on this path alone.
    if (setup.browser_build) {
        _add_web_content_block(rect, text, {font_size, weight, frame.target.shown(COLORS.BLACK), 16, 10, 1.25});
        return;
    }
    draw_wrapped_text(frame.target, text, font, COLORS.BLACK, rect, 8, TextAlign::center, &frame.ui.text_images());
}

int PlayScreen::_fitted_size(const Rect& rect, const std::string& text)
{
    // The search wraps the text at up to eleven sizes: done once per text and place.
    auto key = std::make_tuple(text, rect.w, rect.h);
    if (const auto found = fitted_sizes.find(key); found != fitted_sizes.end()) {
        return found->second;
    }
    // Emptying the whole cache bounds its memory, and costs no more than searching again for the
    // texts still in use. The key can leave out the font limits because the setup stays as
    // constructed.
    if (fitted_sizes.size() >= 512) {
        fitted_sizes.clear();
    }
    // The search is given two measures to weigh against the rectangle's height: how many lines the
    // text wraps to at a size, and how high one line is at that size.
    const int size = fitted_text_size(
        rect.h, setup.sizes.font_medium, setup.sizes.font_small,
        [&](int size) { return static_cast<int>(wrap_text(text, _sized_font(size), rect.w).size()); },
        [&](int size) {
            TTF_Font* font = _sized_font(size);
            // TTF_FontLineSkip needs an open font, so for a missing one the size itself serves as
            // the line height.
            return font ? TTF_FontLineSkip(font) : size;
        });
    fitted_sizes.emplace(std::move(key), size);
    return size;
}

void PlayScreen::_draw_fitted_text(const Frame& frame, const Rect& rect, const std::string& text)
{
    const int size = _fitted_size(rect, text);
    _draw_center_text(frame, rect, text, _sized_font(size), size, 800);
}

void PlayScreen::_draw_image_row(const Frame& frame, const Rect& board, const std::vector<std::string>& images)
{
    // At least 1, so that an empty list does not divide by zero below.
    const int count = std::max(1, static_cast<int>(images.size()));
    // Takes 20 off at each side of the board and 12 between neighbours. On a board 1000 wide and
    // 300 high, three pictures get (1000 - 40 - 24) / 3 = 312 each in width, but the height allows
    // 268, so 268 is the size asked for.
    const int width_each = static_cast<int>(static_cast<double>(board.w - 40 - 12 * (count - 1)) / count);
    const int size = std::max(48, std::min(board.h - 32, width_each));
    std::vector<SDL_Surface*> pictures;
    for (const std::string& name : images) {
        if (SDL_Surface* picture = load_icon_in(setup.icon_dir, name, size)) {
            pictures.push_back(picture);
        }
    }
    if (pictures.empty()) {
        return;
    }
    // Pictures that failed to load are left out of the sum, so the row is centred on those that
    // will be seen. Three of width 268 make 24 + 804 = 828, and the row starts 414 left of the
    // board's centre.
    int total = 12 * (static_cast<int>(pictures.size()) - 1);
    for (const SDL_Surface* picture : pictures) {
        total += picture->w;
    }
    int left = board.center().x - total / 2;
    for (SDL_Surface* picture : pictures) {
        blit_at(frame.target, picture, place_rect(picture->w, picture->h, Anchor::midleft, {left, board.center().y}));
        left += picture->w + 12;
    }
}

void PlayScreen::_draw_study_panel(const Frame& frame, const Trial& trial)
{
    const ScreenSettings& sizes = setup.sizes;
    const Rect board = frame.view.board_rect.value_or(Rect{});
    // Stacked downwards from the board: with font_medium 40 the panel starts 26 below it and is 88
    // high, and the hint follows 18 below the panel.
    const Rect panel{board.x, board.bottom() + 26, board.w, static_cast<int>(sizes.font_medium * 2.2)};
    draw_panel(frame.target, panel, COLORS.SOFT_BLUE, COLORS.PANEL_BORDER, 18);
    _draw_center_text(frame, panel, trial.study_text, frame.ui.medium(), sizes.font_medium);
    const Rect hint{board.x, panel.bottom() + 18, board.w, static_cast<int>(sizes.font_small * 1.8)};
    _draw_center_text(frame, hint, frame.texts.get_text("study_continue"), frame.ui.small(), sizes.font_small, 700);
}

void PlayScreen::_draw_study_screen(const Frame& frame)
{
    const ScreenSettings& sizes = setup.sizes;
    const FlowState& view = frame.view;
    // at() throws for an index past the end, and for a negative one too, which the cast turns into
    // a huge number. The caller must have checked that a study screen is active.
    const StudyScreen& record = view.study_screens.at(static_cast<std::size_t>(view.study_index));
    const int text_line = static_cast<int>(sizes.font_medium * 1.6);
    const int small_line = static_cast<int>(sizes.font_small * 1.8);
    const LevelInfo info = frame.flow.level_info();

    frame.ui.draw_top_bar(
        {numbered(frame.texts.get_text("level"), info.level)}, frame.texts.get_text("study_now"),
        UIRenderer::Lines{std::to_string(view.study_index + 1) + " / " + std::to_string(view.study_screens.size())});

    // Before the flow has a board, the layout is worked out here. Only its x, y and width are
    // used: the study board is stretched down to 110 above the screen's bottom, where the hint
    // goes.
    const Rect layout_board = view.board_rect.value_or(
        compute_board_layout(sizes.width, sizes.height, 0, setup.option_columns, 1).board_rect);
    const Rect board{layout_board.x, layout_board.y, layout_board.w, sizes.height - layout_board.y - 110};
    draw_panel(frame.target, board, COLORS.WHITE, COLORS.PANEL_BORDER, 24);

    // The picture is loaded before anything is placed, because its real height decides how much
    // room the lines get.
    SDL_Surface* picture = record.image.empty() ? nullptr : load_icon_in(setup.icon_dir, record.image, 260);
    int used = 52;
    used += record.title.empty() ? 0 : text_line;
    used += picture ? picture->h + 14 : 0;
    const int room = board.h - used;

    int line_size = sizes.font_medium;
    int line_step = text_line + 4;
    const int lines = static_cast<int>(record.lines.size());
    // Lines shrink only when they do not fit. With font_medium 40 and font_small 28 a line takes
    // 68; ten lines need 680, so in a room of 500 the step becomes 50 and the letters 33. The
    // letters never go below font_small, nor the step below 1.25 times that.
    if (lines > 0 && line_step * lines > room) {
        line_step = std::max(static_cast<int>(sizes.font_small * 1.25), room / lines);
        line_size = std::max(sizes.font_small, static_cast<int>(line_step / 1.5));
    }
    TTF_Font* line_font = lines > 0 ? _sized_font(line_size) : nullptr;

    int y = board.y + 26;
    if (!record.title.empty()) {
        const Rect title{board.x + 24, y, board.w - 48, text_line};
        _draw_center_text(frame, title, record.title, frame.ui.medium(), sizes.font_medium);
        y = title.bottom() + 10;
    }
    if (picture) {
        const Rect placed = place_rect(picture->w, picture->h, Anchor::midtop, {board.center().x, y});
        blit_at(frame.target, picture, placed);
        y = placed.bottom() + 14;
    }
    for (const std::string& line : record.lines) {
        _draw_center_text(frame, {board.x + 30, y, board.w - 60, line_step}, line, line_font, line_size);
        y += line_step;
    }
    const Rect hint{board.x, board.bottom() + 16, board.w, small_line};
    _draw_center_text(frame, hint, frame.texts.get_text("study_continue"), frame.ui.small(), sizes.font_small, 700);
}

// Needs board_rect and prompt_rect to be set: both are dereferenced unchecked, and draw tests them
// before calling.
void PlayScreen::_draw_gameplay(const Frame& frame, const Trial& trial)
{
    const FlowState& view = frame.view;
    const Rect& board = *view.board_rect;
    const LevelInfo info = frame.flow.level_info();
    // A question that came back says so, and the warm-up is no level.
    const char* const prompt_key = view.study_phase ? "study_now" : trial.comeback ? "pick_again" : "pick_answer";
    frame.ui.draw_top_bar(
        {info.warm_up ? frame.texts.get_text("warm_up") : numbered(frame.texts.get_text("level"), info.level),
         numbered(frame.texts.get_text("question"), info.question) + " / " + std::to_string(info.total_questions)},
        frame.texts.get_text(prompt_key), UIRenderer::Lines{numbered(frame.texts.get_text("score"), info.score)});

    draw_panel(frame.target, board, COLORS.WHITE, COLORS.PANEL_BORDER, 24);
    // After two wrong tries the sentence shows the whole word.
    const std::string prompt = view.answer_shown ? trial.prompt_with_answer() : trial.prompt;
    if (!trial.images.empty()) {
        _draw_image_row(frame, board, trial.images);
    } else if (!trial.image.empty()) {
        if (SDL_Surface* picture = load_icon_in(setup.icon_dir, trial.image, std::min(300, board.h - 24))) {
            blit_at(frame.target, picture, place_rect(picture->w, picture->h, Anchor::center, board.center()));
        } else if (!setup.browser_build) {
            draw_wrapped_text(frame.target, prompt, frame.ui.medium(), COLORS.BLACK, *view.prompt_rect, 8,
                              TextAlign::center, &frame.ui.text_images());
        }
    } else {
        _draw_fitted_text(frame, *view.prompt_rect, prompt);
    }

    // During the study phase the panel takes the place of the options.
    if (view.study_phase) {
        _draw_study_panel(frame, trial);
        return;
    }
    draw_options(frame, trial);
}

void PlayScreen::draw_options(const Frame& frame, const Trial& trial)
{
    const std::vector<Rect>& option_rects = frame.view.option_rects;
    for (std::size_t i = 0; i < option_rects.size(); ++i) {
        const Rect& rect = option_rects[i];
        if (!trial.option_images.empty()) {
            draw_panel(frame.target, rect, COLORS.WHITE, COLORS.PANEL_BORDER, 18, 3);
            // There may be more rectangles than pictures, in which case the name is empty and the
            // panel stays blank. The conditional makes a copy, which the const reference keeps
            // alive for this pass.
            const std::string& name = i < trial.option_images.size() ? trial.option_images[i] : std::string();
            if (SDL_Surface* picture =
                    name.empty() ? nullptr : load_icon_in(setup.icon_dir, name, std::min(rect.w, rect.h) - 16)) {
                blit_at(frame.target, picture, place_rect(picture->w, picture->h, Anchor::center, rect.center()));
            }
            continue;
        }
        const std::string& option = i < trial.options.size() ? trial.options[i] : std::string();
        // An option tried wrong is greyed and struck through; the answer shown
        // after two wrong tries is framed in green with a tick.
        const bool ruled_out = frame.view.is_ruled_out(static_cast<int>(i));
        const Color text = ruled_out ? COLORS.DARK_GRAY : COLORS.BLACK;
        // In the browser build the button is drawn without its label, which follows as a content
        // block further down.
        draw_button(frame.target, rect, setup.browser_build ? std::string_view() : std::string_view(option),
                    frame.ui.medium(), ruled_out ? COLORS.LIGHT_GRAY : COLORS.WHITE, COLORS.PANEL_BORDER, text);
        if (ruled_out) {
            draw_thick_line(frame.target, {rect.x + 24, rect.center().y}, {rect.right() - 24, rect.center().y}, 4,
                            COLORS.DARK_GRAY);
        }
        if (frame.view.answer_shown && static_cast<int>(i) == trial.correct_index) {
            draw_rounded_outline(frame.target, rect, COLORS.SUCCESS, 6, 18);
            // The tick's square is half as high as the button: on one 100 high it is 50 by 50,
            // starting 25 above the middle and 18 in from the left.
            const int mark = rect.h / 2;
            draw_answer_mark(frame.target, {rect.x + 18, rect.center().y - mark / 2, mark, mark}, true, COLORS.SUCCESS);
        }
        _add_web_content_block(rect, option,
                               {setup.sizes.font_medium, 800, frame.target.shown(text), 14, 8, OPTION_LINE_HEIGHT});
    }
    // Clamping needs at least one option, since an upper bound of -1 would lie below the lower
    // bound of 0. It brings a stale focus back into range: index 3 with two options left becomes
    // 1. The ring is drawn after the buttons so that none covers it.
    if (!option_rects.empty()) {
        const auto focus = static_cast<std::size_t>(
            std::clamp(frame.view.keyboard_focus_index, 0, static_cast<int>(option_rects.size()) - 1));
        draw_rect_focus(frame.target, option_rects[focus], COLORS.ACCENT);
    }
}
