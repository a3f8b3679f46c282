#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The people who play on one device. The first is always there and has no
// name: their log, settings and review file are where they always were. Each
// named player keeps the same files in a folder of their own beside it.

struct Player {
    int id = 0;
    std::string name;

    friend bool operator==(const Player&, const Player&) = default;
};

// The unnamed player of the log beside the program.
inline constexpr int UNNAMED_PLAYER = 0;
// Named players one menu holds, besides the unnamed one and "새 사람".
inline constexpr std::size_t MOST_PLAYERS = 6;
// A name fits a menu button in large type.
inline constexpr std::size_t LONGEST_NAME_LETTERS = 8;
// For those who cannot type: names to pick instead.
inline constexpr std::array<std::string_view, 8> NAME_LABELS{"할머니",   "할아버지", "어머니", "아버지",
                                                             "해바라기", "소나무",   "진달래", "무궁화"};

struct PlayerBook {
    std::vector<Player> players; // named, in the order they were added
    // Taken off the menu; their folders and logs stay, and the name added
    // again brings the same player (and folder) back.
    std::vector<Player> removed;
    int current = UNNAMED_PLAYER; // the one who plays now
    // The id the next new player gets: an id is given once, ever.
    int next_id = 1;

    [[nodiscard]] const Player* find(int id) const;
    // Empty for the unnamed player.
    [[nodiscard]] std::string name_of(int id) const;
    [[nodiscard]] bool is_full() const { return players.size() >= MOST_PLAYERS; }
    // Whether another player on the menu has this name.
    [[nodiscard]] bool name_taken(std::string_view name, int except_id = UNNAMED_PLAYER) const;
    // Whether a player taken off the menu had this name.
    [[nodiscard]] bool name_of_removed(std::string_view name) const;
    // A new player, or a removed one of that name back; none when the menu is
    // full or the name is on it already.
    std::optional<int> add(const std::string& name);
    // False for a name on the menu or a removed player's: that player comes
    // back by their name, added again.
    bool rename(int id, const std::string& name);
    // The player leaves the menu (the unnamed one never does); the unnamed one plays next.
    void remove(int id);

    friend bool operator==(const PlayerBook&, const PlayerBook&) = default;
};

// What the players' screen and the menu show, in order.
struct PlayersItem {
    enum class Kind { player, add, rename, remove, back };
    Kind kind = Kind::player;
    int id = UNNAMED_PLAYER; // a player's; for rename and remove, the one chosen

    friend bool operator==(const PlayersItem&, const PlayersItem&) = default;
};
// The players' screen: every player (the unnamed one first), then "새 사람",
// "이름 바꾸기", "빼기" and the way back; those that cannot act now are still
// there, shown dimmed, so nothing moves under a finger.
[[nodiscard]] std::vector<PlayersItem> players_screen_items(const PlayerBook& book);
// The menu: with named players, every player and, while there is room, "새
// 사람"; nothing with the unnamed player alone.
[[nodiscard]] std::vector<PlayersItem> menu_player_items(const PlayerBook& book);
// Whether the item can act now (rename and remove need a named player chosen,
// "새 사람" room on the menu).
[[nodiscard]] bool item_can_act(const PlayerBook& book, const PlayersItem& item);

// The player's folder under the unnamed player's log folder; empty for the unnamed player.
[[nodiscard]] std::string player_folder(int id);
// The name as kept and compared: Hangul letters composed into syllables (as
// NFC), every kind of space trimmed at either end and a run within it one
// space, marks that show nothing left out. None for a name with no letter to
// see, too long, or holding a control character, a direction mark or broken UTF-8.
[[nodiscard]] std::optional<std::string> clean_player_name(std::string_view typed);

// What this copy of the game changed in the players since `base` (what it
// last read or kept), made over `theirs` (the file as it is now, another
// copy's or tab's players with it). A player added here whose id the other
// gave meanwhile, or whose id's folder already holds files (`in_use`), gets
// the next free id; one both added under one name is one player. So an id is
// one person's, and two people never share a log.
[[nodiscard]] PlayerBook merged_player_book(const PlayerBook& base, const PlayerBook& ours, const PlayerBook& theirs,
                                            const std::function<bool(int)>& in_use);

// "current=<id>", "player=<id>,<name>" and "removed=<id>,<name>" lines.
[[nodiscard]] std::string players_text(const PlayerBook& book);
// Lines that are not whole or not ours are passed over; a second use of an id
// or a name, and players past a full menu, count as removed.
[[nodiscard]] PlayerBook parse_players(std::string_view text);
