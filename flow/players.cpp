#include "flow/players.hpp"

#include "base/page_protocol.hpp"
#include "base/utf8.hpp"
#include "flow/settings.hpp"

#include <algorithm>
#include <charconv>

namespace {

// Far past any book a carer fills; a larger id is not ours.
constexpr int LARGEST_ID = 99999;

std::optional<int> read_id(std::string_view text)
{
    int id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || id <= UNNAMED_PLAYER ||
        id > LARGEST_ID) {
        return std::nullopt;
    }
    return id;
}

bool is_space(char c)
{
    return c == ' ' || c == '\t';
}

// "<id>,<name>": the name is everything after the first comma.
std::optional<Player> read_player(std::string_view value)
{
    const std::size_t comma = value.find(',');
    if (comma == std::string_view::npos) {
        return std::nullopt;
    }
    const std::optional<int> id = read_id(value.substr(0, comma));
    const std::optional<std::string> name = clean_player_name(value.substr(comma + 1));
    if (!id || !name || *name != value.substr(comma + 1)) {
        return std::nullopt;
    }
    return Player{*id, *name};
}

} // namespace

const Player* PlayerBook::find(int id) const
{
    const auto found = std::find_if(players.begin(), players.end(), [id](const Player& p) { return p.id == id; });
    return found == players.end() ? nullptr : &*found;
}

std::string PlayerBook::name_of(int id) const
{
    const Player* player = find(id);
    return player ? player->name : std::string();
}

bool PlayerBook::name_taken(std::string_view name, int except_id) const
{
    return std::any_of(players.begin(), players.end(),
                       [&](const Player& p) { return p.id != except_id && p.name == name; });
}

std::optional<int> PlayerBook::add(const std::string& name)
{
    if (is_full() || name_taken(name)) {
        return std::nullopt;
    }
    const auto back = std::find_if(removed.begin(), removed.end(), [&](const Player& p) { return p.name == name; });
    if (back != removed.end()) {
        players.push_back(*back);
        removed.erase(back);
        return players.back().id;
    }
    int largest = UNNAMED_PLAYER;
    for (const std::vector<Player>* list : {&players, &removed}) {
        for (const Player& p : *list) {
            largest = std::max(largest, p.id);
        }
    }
    if (largest >= LARGEST_ID) {
        return std::nullopt;
    }
    players.push_back({largest + 1, name});
    return largest + 1;
}

bool PlayerBook::name_of_removed(std::string_view name) const
{
    return std::any_of(removed.begin(), removed.end(), [&](const Player& p) { return p.name == name; });
}

bool PlayerBook::rename(int id, const std::string& name)
{
    const auto found = std::find_if(players.begin(), players.end(), [id](const Player& p) { return p.id == id; });
    // A removed player keeps their name: it is the way back to their folder.
    if (found == players.end() || name_taken(name, id) || name_of_removed(name)) {
        return false;
    }
    found->name = name;
    return true;
}

void PlayerBook::remove(int id)
{
    const auto found = std::find_if(players.begin(), players.end(), [id](const Player& p) { return p.id == id; });
    if (found == players.end()) {
        return;
    }
    removed.push_back(*found);
    players.erase(found);
    if (current == id) {
        current = UNNAMED_PLAYER;
    }
}

namespace {

std::vector<PlayersItem> every_player(const PlayerBook& book)
{
    std::vector<PlayersItem> items{{PlayersItem::Kind::player, UNNAMED_PLAYER}};
    for (const Player& player : book.players) {
        items.push_back({PlayersItem::Kind::player, player.id});
    }
    return items;
}

} // namespace

std::vector<PlayersItem> players_screen_items(const PlayerBook& book)
{
    std::vector<PlayersItem> items = every_player(book);
    items.push_back({PlayersItem::Kind::add, UNNAMED_PLAYER});
    items.push_back({PlayersItem::Kind::rename, book.current});
    items.push_back({PlayersItem::Kind::remove, book.current});
    items.push_back({PlayersItem::Kind::back, UNNAMED_PLAYER});
    return items;
}

std::vector<PlayersItem> menu_player_items(const PlayerBook& book)
{
    if (book.players.empty()) {
        return {};
    }
    std::vector<PlayersItem> items = every_player(book);
    if (!book.is_full()) {
        items.push_back({PlayersItem::Kind::add, UNNAMED_PLAYER});
    }
    return items;
}

bool item_can_act(const PlayerBook& book, const PlayersItem& item)
{
    switch (item.kind) {
    case PlayersItem::Kind::add:
        return !book.is_full();
    case PlayersItem::Kind::rename:
    case PlayersItem::Kind::remove:
        return book.find(item.id) != nullptr;
    case PlayersItem::Kind::player:
    case PlayersItem::Kind::back:
        return true;
    }
    return false;
}

std::string player_folder(int id)
{
    return id == UNNAMED_PLAYER ? std::string() : std::string(PLAYERS_FOLDER) + "/" + std::to_string(id);
}

std::optional<std::string> clean_player_name(std::string_view typed)
{
    while (!typed.empty() && is_space(typed.front())) {
        typed.remove_prefix(1);
    }
    while (!typed.empty() && is_space(typed.back())) {
        typed.remove_suffix(1);
    }
    const std::u32string letters = to_code_points(typed);
    const bool sound = std::none_of(letters.begin(), letters.end(), [](char32_t c) {
        return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || c == U'\uFFFD' || c == U'\u2028' || c == U'\u2029';
    });
    if (typed.empty() || !sound || letters.size() > LONGEST_NAME_LETTERS) {
        return std::nullopt;
    }
    return std::string(typed);
}

std::string players_text(const PlayerBook& book)
{
    std::string text = "current=" + std::to_string(book.current) + "\n";
    for (const Player& player : book.players) {
        text += "player=" + std::to_string(player.id) + "," + player.name + "\n";
    }
    for (const Player& player : book.removed) {
        text += "removed=" + std::to_string(player.id) + "," + player.name + "\n";
    }
    return text;
}

PlayerBook parse_players(std::string_view text)
{
    PlayerBook book;
    std::optional<int> current;
    std::vector<Player> seen; // every id and name read so far
    const auto unseen = [&seen](const Player& player) {
        return std::none_of(seen.begin(), seen.end(),
                            [&](const Player& p) { return p.id == player.id || p.name == player.name; });
    };
    for (const auto& [key, value] : key_value_lines(text)) {
        if (key == "current") {
            current = value == "0" ? std::optional<int>(UNNAMED_PLAYER) : read_id(value);
            continue;
        }
        if (key != "player" && key != "removed") {
            continue;
        }
        const std::optional<Player> player = read_player(value);
        if (!player || !unseen(*player)) {
            continue;
        }
        seen.push_back(*player);
        (key == "player" && !book.is_full() ? book.players : book.removed).push_back(*player);
    }
    if (current && book.find(*current)) {
        book.current = *current;
    }
    return book;
}
