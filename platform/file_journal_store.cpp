// Journals as files beside the log; what differs between systems (how a
// running game holds its own) is in the system's file.
#include "platform/file_journal_store.hpp"

#include "base/paths.hpp"
#include "platform/system_log_storage.hpp"

#include <algorithm>
#include <random>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view JOURNAL_SUFFIX = ".journal";

} // namespace

FileJournalStore::FileJournalStore(std::string key, fs::path journal_dir, FallbackDir fallback_dir)
    : game_key(std::move(key)), dir(std::move(journal_dir)), fallback(std::move(fallback_dir))
{
}

std::vector<fs::path> FileJournalStore::dirs_to_search() const
{
    return folder_and_fallback(dir, fallback);
}

FileJournalStore::~FileJournalStore()
{
    // Only the hold on the journal ends here; the file stays on disk, where a later start can list
    // and settle it.
    release();
}

void FileJournalStore::leave_behind()
{
    // With the name forgotten, the next save() starts a new file, and other_journals() no longer
    // skips this one.
    own_file.clear();
    release();
}

void FileJournalStore::discard()
{
    // Removed before release(), while the lock or claim is still held, so no other game can settle
    // a discarded session in between.
    if (!own_file.empty()) {
        std::error_code ignored;
        fs::remove(own_file, ignored);
        own_file.clear();
    }
    release();
}

std::string new_journal_name(const std::string& game_key)
{
    // Key "abc", process 412 and random number 99 give "abc_open_session.412.99.journal";
    // other_journals() relies on this same beginning and ending.
    return game_key + "_open_session." + std::to_string(current_process_id()) + "." +
           std::to_string(std::random_device{}()) + std::string(JOURNAL_SUFFIX);
}

void FileJournalStore::list_left_behind()
{
    listed = other_journals();
    // settle_next() takes from the back, so found order a, b, c is stored as c, b, a and a goes
    // first.
    std::reverse(listed.begin(), listed.end());
}

bool FileJournalStore::settle_next(const Settle& settle)
{
    if (listed.empty()) {
        return false;
    }
    const fs::path path = std::move(listed.back());
    // Off the list before it is tried, so a journal that cannot be settled does not come up again
    // until the next listing. True means one was tried, not that it was settled.
    listed.pop_back();
    settle_one(path, settle);
    return true;
}

std::vector<fs::path> FileJournalStore::other_journals() const
{
    const std::string prefix = game_key + "_open_session.";
    std::vector<fs::path> found;
    for (const fs::path& searched : dirs_to_search()) {
        std::error_code error;
        // A folder that is missing or fails midway ends only its own search; what was found so far
        // is kept.
        for (fs::directory_iterator entry(searched, error), end; !error && entry != end; entry.increment(error)) {
            const std::string name = path_to_utf8(entry->path().filename());
            if (name.starts_with(prefix) && name.ends_with(JOURNAL_SUFFIX) && entry->path() != own_file) {
                found.push_back(entry->path());
            }
        }
    }
    return found;
}

namespace {

// The desktop's log storage: locked appends, journals as files beside the log.
class FileLogStorage final : public LogStorage {
public:
    bool append_whole_or_nothing(const fs::path& file, const ComposeAppend& compose) override
    {
        // The leading :: is needed: without it the name finds this member, which would call itself
        // without end.
        return ::append_whole_or_nothing(file, compose);
    }
    std::unique_ptr<JournalStore> journal_store(const std::string& game_key, const fs::path& dir,
                                                FallbackDir fallback) override
    {
        return std::make_unique<FileJournalStore>(game_key, dir, std::move(fallback));
    }
};

} // namespace

std::shared_ptr<LogStorage> system_log_storage()
{
    return std::make_shared<FileLogStorage>();
}
