/*
 * Keeps the list of named players and turns it into menu items, folder names and a small saved
 * text. parse_players reads that text, mending names and settling ids or names used twice, and
 * players_text writes it back. In between, add, rename and remove work on two lists, the menu and
 * the removed, and an id in either is not given again. merged_player_book joins two copies that
 * changed since a common base. add and rename compare names exactly and clean nothing, so a typed
 * name goes through clean_player_name first.
 */
#include "flow/players.hpp"

#include "base/page_protocol.hpp"
#include "base/utf8.hpp"
#include "flow/settings.hpp"

#include <algorithm>
#include <charconv>

namespace {

// Far past any book a carer fills; a larger id is not ours.
constexpr int LARGEST_ID = 99999;

// The number must reach the end of the text, so "7x", " 7" and an empty text give none. Zero is
// refused too, which is why parse_players tests for a current of "0" itself.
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

// "<id>,<name>": the name is everything after the first comma. A name the
// game would not take today (one from an older version, or edited by hand)
// is kept as near as it can be shown, so that its player and folder stay.
std::optional<Player> read_player(std::string_view value)
{
    const std::size_t comma = value.find(',');
    if (comma == std::string_view::npos) {
        return std::nullopt;
    }
    const std::optional<int> id = read_id(value.substr(0, comma));
    if (!id) {
        return std::nullopt;
    }
    const std::string_view written = value.substr(comma + 1);
    if (const std::optional<std::string> name = clean_player_name(written)) {
        return Player{*id, *name};
    }
    // Second try for a refused name: plain spaces, controls and the marks listed here are dropped
    // and the first eight letters left are kept. "Anna Maria" has ten letters and becomes
    // "AnnaMari".
    std::u32string shown;
    for (const char32_t c : to_code_points(written)) {
        if (c > 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0) && c != 0x200E && c != 0x200F &&
            !(c >= 0x202A && c <= 0x202E) && !(c >= 0x2066 && c <= 0x2069) && c != U'\uFFFD' &&
            shown.size() < LONGEST_NAME_LETTERS) {
            shown.push_back(c);
        }
    }
    // What is left may be empty or still refused, so it is checked again. The fallback fits the
    // limit even for the largest id: "사람 99999" is eight letters.
    const std::optional<std::string> name = clean_player_name(to_utf8(shown));
    return Player{*id, name ? *name : "사람 " + std::to_string(*id)};
}

} // namespace

// Looks at the menu, not at the removed. The pointer goes into the players vector, so use it
// before add or remove changes the book.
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

// The removed list is tried before a new player is made, so a returning name gets its old id and
// with it the old folder. A full menu stops both ways.
std::optional<int> PlayerBook::add(const std::string& name)
{
    if (is_full() || name_taken(name)) {
        return std::nullopt;
    }
    const auto back = std::find_if(removed.begin(), removed.end(), [&](const Player& p) { return p.name == name; });
    if (back != removed.end()) {
        // Copied before it is erased: back cannot be used after the erase, so the id is read from
        // the copy.
        players.push_back(*back);
        removed.erase(back);
        return players.back().id;
    }
    // An id is given once, ever: past every id the list holds or held.
    int id = std::max(next_id, 1);
    // next_id alone is not enough, as parse_players leaves it at 1 when the text has no "next"
    // line. With players 1 and 3, a removed 5 and next_id 4, this ends at 6.
    for (const std::vector<Player>* list : {&players, &removed}) {
        for (const Player& p : *list) {
            id = std::max(id, p.id + 1);
        }
    }
    // read_id refuses a larger id, so a player saved with one would be gone at the next load.
    if (id > LARGEST_ID) {
        return std::nullopt;
    }
    players.push_back({id, name});
    next_id = id + 1;
    return id;
}

bool PlayerBook::name_of_removed(std::string_view name) const
{
    return std::any_of(removed.begin(), removed.end(), [&](const Player& p) { return p.name == name; });
}

// Giving a player the name they already have succeeds, since name_taken leaves out their own id.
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

// An id that is not on the menu changes nothing. The entry lives on in removed, which keeps add
// from giving its id to someone else.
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
    // rename and remove carry the current player's id. With the unnamed player current, find has
    // no entry for it, so item_can_act says no to both.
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

// Built from the id and not the name, so a rename does not part a player from their files.
std::string player_folder(int id)
{
    return id == UNNAMED_PLAYER ? std::string() : std::string(PLAYERS_FOLDER) + "/" + std::to_string(id);
}

namespace {

// Unicode's white space: trimmed at either end, a run of it within a name one space.
bool is_unicode_space(char32_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Marks that show nothing: two names that differ only in them look the same.
bool is_invisible(char32_t c)
{
    return c == 0xAD || (c >= 0x200B && c <= 0x200D) || c == 0x2060 || c == 0xFEFF;
}

// What turns text around or cannot be shown: never part of a name.
bool is_refused(char32_t c)
{
    const bool control = c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0);
    const bool direction =
        c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
    // Tabs, line breaks and U+0085 are both controls and white space. They pass here, and
    // clean_player_name turns them into a space instead of refusing the name.
    return (control && !is_unicode_space(c)) || direction || c == U'\uFFFD' || (c >= 0xD800 && c <= 0xDFFF);
}

// Hangul letters typed one by one (leading consonant, vowel, final consonant)
// become the one syllable they spell, as NFC writes them.
std::u32string composed_hangul(const std::u32string& letters)
{
    std::u32string out;
    for (const char32_t c : letters) {
        if (!out.empty()) {
            const char32_t before = out.back();
            // The syllables start at U+AC00 and run by consonant, then 21 vowels, then 28 endings
            // (none, or one of 27). U+1112 with U+1161 gives (18 * 21 + 0) * 28 = 10584, which is
            // U+D558, 하.
            if (before >= 0x1100 && before <= 0x1112 && c >= 0x1161 && c <= 0x1175) {
                out.back() = 0xAC00 + ((before - 0x1100) * 21 + (c - 0x1161)) * 28;
                continue;
            }
            // A remainder of 0 means the syllable has no final consonant yet. U+11A7 is one below
            // the first final, so U+11AB adds 4 and U+D558 becomes U+D55C, 한.
            if (before >= 0xAC00 && before <= 0xD7A3 && (before - 0xAC00) % 28 == 0 && c >= 0x11A8 && c <= 0x11C2) {
                out.back() = before + (c - 0x11A7);
                continue;
            }
        }
        out.push_back(c);
    }
    return out;
}

} // namespace

std::optional<std::string> clean_player_name(std::string_view typed)
{
    // Composed before anything is counted, so a syllable typed as three letters takes one of the
    // eight places.
    const std::u32string letters = composed_hangul(to_code_points(typed));
    std::u32string name;
    bool space_waits = false;
    for (const char32_t c : letters) {
        if (is_refused(c)) {
            return std::nullopt;
        }
        // A space is held back until a letter follows, so one at the end is not written; at the
        // start, name is still empty and it is forgotten. "  A \t B " gives "A B".
        if (is_unicode_space(c)) {
            space_waits = !name.empty();
        } else if (!is_invisible(c)) {
            if (space_waits) {
                name.push_back(U' ');
                space_waits = false;
            }
            name.push_back(c);
        }
    }
    if (name.empty() || name.size() > LONGEST_NAME_LETTERS) {
        return std::nullopt;
    }
    return to_utf8(name);
}

// Starts from theirs and replays on it what ours changed since base. An id that base has neither
// on its menu nor among its removed marks a player added here. in_use may be empty; then the lists
// alone decide whether an id is free.
PlayerBook merged_player_book(const PlayerBook& base, const PlayerBook& ours, const PlayerBook& theirs,
                              const std::function<bool(int)>& in_use)
{
    const auto find_in = [](auto& list, int id) {
        return std::find_if(list.begin(), list.end(), [id](const Player& p) { return p.id == id; });
    };
    const auto known_to = [&find_in](const PlayerBook& book, int id) {
        return find_in(book.players, id) != book.players.end() || find_in(book.removed, id) != book.removed.end();
    };
    PlayerBook merged = theirs;
    merged.current = ours.current;
    // Reads merged at the time of the call, so players the loop has already added count too.
    // next_id - 1 stands for the last id given, even if its player is no longer listed.
    const auto largest_id = [&merged] {
        int largest = std::max(merged.next_id - 1, UNNAMED_PLAYER);
        for (const std::vector<Player>* list : {&merged.players, &merged.removed}) {
            for (const Player& p : *list) {
                largest = std::max(largest, p.id);
            }
        }
        return largest;
    };
    for (const Player& player : ours.players) {
        const auto was = find_in(base.players, player.id);
        const bool added = !known_to(base, player.id);
        if (!added) {
            // Renamed here: the name goes over, where the other has not taken it.
            const auto there = find_in(merged.players, player.id);
            // An unchanged name is not copied, so a rename made by the other copy survives. Ours
            // is dropped if the other copy took the player off the menu.
            if (was != base.players.end() && was->name != player.name && there != merged.players.end() &&
                !merged.name_taken(player.name, player.id)) {
                there->name = player.name;
            }
            // Brought back here from the removed.
            const auto gone = find_in(merged.removed, player.id);
            // A known id that is not among base's players was among its removed. If the other copy
            // has brought the player back already, there is nothing to move.
            if (was == base.players.end() && gone != merged.removed.end()) {
                merged.players.push_back(*gone);
                merged.removed.erase(gone);
            }
            continue;
        }
        int id = player.id;
        const auto same_name = std::find_if(merged.players.begin(), merged.players.end(),
                                            [&](const Player& p) { return p.name == player.name; });
        if (same_name != merged.players.end()) {
            id = same_name->id; // both added one person: one player
        } else {
            const auto taken = find_in(merged.players, id) != merged.players.end() ||
                               find_in(merged.removed, id) != merged.removed.end();
            // Say base ends at player 1 and both copies add an id 2, "A" here and "B" there. B
            // keeps 2, largest_id gives 2, and A becomes 3 or the first number after it that
            // in_use does not claim.
            if (taken || (in_use && in_use(id))) {
                id = largest_id() + 1;
                while (in_use && in_use(id)) {
                    ++id;
                }
            }
            merged.players.push_back({id, player.name});
        }
        // Compared with the old id, as the player may just have got another; otherwise current
        // could point at the other copy's player.
        if (ours.current == player.id) {
            merged.current = id;
        }
    }
    // Taken off the menu here.
    for (const Player& player : ours.removed) {
        const auto there = find_in(merged.players, player.id);
        // The entry moves as it stands in merged, with any new name the other copy gave it.
        if (find_in(base.players, player.id) != base.players.end() && there != merged.players.end()) {
            merged.removed.push_back(*there);
            merged.players.erase(there);
        }
    }
    merged.next_id = std::max(merged.next_id, largest_id() + 1);
    // The other copy may have removed the one who plays here.
    if (merged.current != UNNAMED_PLAYER && merged.find(merged.current) == nullptr) {
        merged.current = UNNAMED_PLAYER;
    }
    return merged;
}

std::string players_text(const PlayerBook& book)
{
    std::string text = "current=" + std::to_string(book.current) + "\n";
    // Only where it says more than the ids listed: one given to a player
    // whose line has gone since.
    int listed = UNNAMED_PLAYER;
    for (const std::vector<Player>* list : {&book.players, &book.removed}) {
        for (const Player& p : *list) {
            listed = std::max(listed, p.id);
        }
    }
    // With players 1 and 2, a next_id of 3 is left out, since add finds 3 from the list. A next_id
    // of 5 is written, or 3 and 4 could be given twice.
    if (book.next_id > listed + 1) {
        text += "next=" + std::to_string(book.next_id) + "\n";
    }
    for (const Player& player : book.players) {
        text += "player=" + std::to_string(player.id) + "," + player.name + "\n";
    }
    for (const Player& player : book.removed) {
        text += "removed=" + std::to_string(player.id) + "," + player.name + "\n";
    }
    return text;
}

// The first line to use an id wins and later ones with it are dropped. current is held until the
// end, because players_text writes its line before the players.
PlayerBook parse_players(std::string_view text)
{
    PlayerBook book;
    std::optional<int> current;
    std::vector<Player> seen; // every id and name read so far
    const auto id_seen = [&seen](int id) {
        return std::any_of(seen.begin(), seen.end(), [id](const Player& p) { return p.id == id; });
    };
    const auto name_seen = [&seen](const std::string& name) {
        return std::any_of(seen.begin(), seen.end(), [&name](const Player& p) { return p.name == name; });
    };
    for (const auto& [key, value] : key_value_lines(text)) {
        if (key == "current") {
            current = value == "0" ? std::optional<int>(UNNAMED_PLAYER) : read_id(value);
            continue;
        }
        if (key != "player" && key != "removed" && key != "next") {
            continue;
        }
        if (key == "next") {
            if (const std::optional<int> next = read_id(value)) {
                book.next_id = std::max(book.next_id, *next);
            }
            continue;
        }
        std::optional<Player> player = read_player(value);
        if (!player || id_seen(player->id)) {
            continue;
        }
        // Two people of one name (two copies that added them at once, or a
        // hand-edited list) stay two players: the second is told apart.
        const std::string name = player->name;
        // A third "민수" tries "민수 (2)", finds it seen and becomes "민수 (3)". The number is put after
        // the plain name each time, so numbers do not pile up.
        for (int number = 2; name_seen(player->name); ++number) {
            player->name = name + " (" + std::to_string(number) + ")";
        }
        // Stored with its final name and for both lists, so ids and names differ across the menu
        // and the removed.
        seen.push_back(*player);
        (key == "player" && !book.is_full() ? book.players : book.removed).push_back(*player);
    }
    // find looks at the menu, so a current that is broken, unknown or removed leaves the unnamed
    // player.
    if (current && book.find(*current)) {
        book.current = *current;
    }
    return book;
}
