/*
 * Puts together a session logger from a default folder, the system's log storage, the wall clock
 * and an elapsed clock, with the per-user folder as the fallback.
 */
#include "platform/session_logs.hpp"

#include "base/build_flags.hpp"
#include "base/page_protocol.hpp"
#include "platform/system.hpp"
#include "platform/system_log_storage.hpp"
#include "screens/platform_utils.hpp"

#include <optional>
#include <utility>

namespace fs = std::filesystem;

namespace {

std::optional<fs::path> per_user_log_dir()
{
    const auto user_dir = per_user_data_dir();
    return user_dir ? std::optional<fs::path>(*user_dir / SESSION_LOG_FOLDER) : std::nullopt;
}

fs::path default_log_dir()
{
    // Decided when compiling; such a build still falls through to the program's folder when no
    // user directory is found.
    if constexpr (SYSTEM_DATA_DIR != nullptr) {
        if (const auto user_dir = per_user_log_dir()) {
            return *user_dir;
        }
    }
    return resource_base_dir() / SESSION_LOG_FOLDER;
}

} // namespace

SessionLogger make_session_logger(std::string game_key)
{
    // per_user_log_dir goes in as a function, not a result.
    SessionLogger logger(std::move(game_key), default_log_dir(), system_log_storage(), local_clock_now,
                         per_user_log_dir);
    logger.use_elapsed_clock(session_elapsed_clock());
    return logger;
}
