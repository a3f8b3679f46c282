#pragma once

#include "screens/screen.hpp"

#include <string_view>
#include <vector>

// The players' screen, opened from the settings: every player as a large
// button (the one who plays now filled in), then "새 사람", "이름 바꾸기",
// "빼기" and the way back. A tap on a name chooses that player; the arrows
// move the ring and Space or Return presses what it is on; Esc goes back.
class PlayersScreen final : public Screen {
public:
    PlayersScreen(int screen_width, int screen_height);

    void draw(const GameFlow& flow, const Canvas& canvas) override;
    [[nodiscard]] std::optional<Action> action_for(const Input& input, const FlowState& view) const override;

    // One rectangle for each of players_screen_items(book), in its order.
    [[nodiscard]] std::vector<Rect> item_rects(const PlayerBook& book) const;

private:
    int width;
    int height;
};

// The name screen: the name so far in a large box, the labels to pick for
// those who cannot type, and "한 글자 지우기", "확인" and "취소". Letters come
// as typed text (an input method's too); Backspace erases, Return confirms,
// Esc cancels.
class NameScreen final : public Screen {
public:
    NameScreen(int screen_width, int screen_height);

    void draw(const GameFlow& flow, const Canvas& canvas) override;
    [[nodiscard]] std::optional<Action> action_for(const Input& input, const FlowState& view) const override;

    [[nodiscard]] Rect name_box() const;
    // One for each of NAME_LABELS.
    [[nodiscard]] std::vector<Rect> label_rects() const;
    [[nodiscard]] Rect erase_rect() const;
    [[nodiscard]] Rect confirm_rect() const;
    [[nodiscard]] Rect cancel_rect() const;

private:
    int width;
    int height;
};

// The menu's names where there are named players: two rows of large buttons
// between the title and the line that says to tap, one for each of `count` items.
[[nodiscard]] std::vector<Rect> menu_player_rects(int screen_width, int screen_height, int count);

// The largest size from the medium font down at which the label fits `rect`
// with room at its sides (below the small font only for a long name on a
// narrow screen).
[[nodiscard]] TTF_Font* font_fitting(const UIRenderer& ui, std::string_view label, const Rect& rect);

// The action a press or Return gives an item of the players' screen or the menu.
[[nodiscard]] std::optional<Action> action_of_item(const PlayersItem& item);
