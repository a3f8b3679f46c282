#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A small record of the open session, kept beside the session log and replaced
// whole after every answer. A crash, a kill -9 or a power cut leaves it behind;
// the next start turns it into the "stopped" row the session never wrote.

using LocalTime = std::chrono::local_time<std::chrono::microseconds>;

struct JournalRecord {
    std::string game_key;
    LocalTime started_at{};
    LocalTime last_answer_at{}; // the start time until the first answer
    std::string language;
    std::map<std::string, long long> metrics;

    bool operator==(const JournalRecord&) const = default;
};

[[nodiscard]] std::string encode_journal(const JournalRecord& record);
// Empty for a text that is not a whole journal.
[[nodiscard]] std::optional<JournalRecord> decode_journal(std::string_view text);

// Where journals live. Each running game owns at most one journal; the journals
// of games that no longer run are "left behind".
class JournalStore {
public:
    JournalStore() = default;
    virtual ~JournalStore() = default;
    JournalStore(const JournalStore&) = delete;
    JournalStore& operator=(const JournalStore&) = delete;
    JournalStore(JournalStore&&) = delete;
    JournalStore& operator=(JournalStore&&) = delete;

    // Replaces this game's journal whole: a crash leaves the old text or the new.
    virtual void save(std::string_view text) = 0;
    // This game's session has its row; its journal goes.
    virtual void discard() = 0;
    // This game's session could not write its row: its journal stays for the
    // next start, and the next session gets a journal of its own.
    virtual void leave_behind() = 0;
    // The page is going away (browser): the journal is marked as no longer
    // owned by a live tab, so the next start takes it even while this tab's
    // lock has not yet been let go. Nothing to do elsewhere.
    virtual void page_closing() {}
    using Settle = std::function<bool(std::string_view text)>;
    // Notes the journals left behind now, to be settled one at a time: there
    // may be thousands, and a game settles them between frames.
    virtual void list_left_behind() = 0;
    // Offers the text of the next journal listed; when `settle` accepts it
    // (its row is in the log now) it is removed. False once none is left.
    virtual bool settle_next(const Settle& settle) = 0;
};

// A folder followed by its fallback folder, when there is one.
[[nodiscard]] std::vector<std::filesystem::path>
folder_and_fallback(const std::filesystem::path& dir,
                    const std::function<std::optional<std::filesystem::path>()>& fallback);
