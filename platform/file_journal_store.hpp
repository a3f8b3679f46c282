#pragma once

#include "log/log_storage.hpp"
#include "log/session_journal.hpp"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Journals as files beside the log: in `dir`, or in the fallback directory when
// `dir` cannot take them (asked for only then: it may have to be created). A
// running game holds a lock on its own file, so a second game started meanwhile
// leaves it alone.
class FileJournalStore final : public JournalStore {
public:
    FileJournalStore(std::string game_key, std::filesystem::path dir, FallbackDir fallback = {});
    ~FileJournalStore() override;

    void save(std::string_view text) override;
    void discard() override;
    void leave_behind() override;
    void list_left_behind() override;
    bool settle_next(const Settle& settle) override;

private:
    // Lets go of this game's own journal (its lock or its claim).
    void release();
    // Settles one journal unless a running game owns it.
    void settle_one(const std::filesystem::path& path, const Settle& settle) const;
    [[nodiscard]] std::vector<std::filesystem::path> dirs_to_search() const;
    // The journals of this game in both directories, other than its own.
    [[nodiscard]] std::vector<std::filesystem::path> other_journals() const;

    std::string game_key;
    std::filesystem::path dir;
    FallbackDir fallback;
    std::filesystem::path own_file;
    std::vector<std::filesystem::path> listed; // left behind, not yet settled; the next at the back
    int own_fd = -1;                           // POSIX: the journal, locked while this game runs
    void* own_claim = nullptr;                 // Windows: the open owner file beside the journal
};

// A name no other game's journal has: the process and a random number.
[[nodiscard]] std::string new_journal_name(const std::string& game_key);
// Per system: a number that tells this process from the others running now.
[[nodiscard]] unsigned long current_process_id();
