/*
 * Builds the names of recordings and thins out old ones by name alone, without reading file times.
 * NameFor puts the time between a shared prefix and suffix, and Prune recognises files by the same
 * two strings. Changing either string leaves recordings made before uncounted and undeleted.
 */
#include "app/replay_files.h"

#include <fmt/chrono.h>
#include <fmt/core.h>

#include <algorithm>
#include <string>
#include <system_error>
#include <vector>

#include "platform/services/log.h"

namespace dg::ReplayFiles {

namespace {

constexpr std::string_view PREFIX = "replay-";
constexpr std::string_view SUFFIX = ".txt";

bool IsRecording(const std::filesystem::directory_entry& entry) {
    std::error_code ec;
    // is_regular_file follows links, so a link to a file passes it; the second test keeps links
    // out.
    if (!entry.is_regular_file(ec) || entry.is_symlink(ec)) return false;
    const std::string name = entry.path().filename().string();
    return name.size() > PREFIX.size() + SUFFIX.size() && name.starts_with(PREFIX) &&
           name.ends_with(SUFFIX);
}

}  // namespace

std::filesystem::path Folder(const std::filesystem::path& dataDir) {
    return dataDir / "replays";
}

std::filesystem::path NameFor(uint64_t seed, std::chrono::system_clock::time_point when) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch());
    // floor keeps the remainder within 0 to 999 even before 1970: -1 ms becomes second -1 and 999
    // ms.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(ms);
    const auto utc = fmt::gmtime(static_cast<std::time_t>(seconds.count()));
    return fmt::format("{}{:%Y%m%d-%H%M%S}-{:03d}-seed{}{}", PREFIX, utc,
                       static_cast<int>((ms - seconds).count()), seed, SUFFIX);
}

void Prune(const std::filesystem::path& folder, int keep, Log& log) {
    std::error_code ec;
    std::vector<std::filesystem::path> found;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (IsRecording(*it)) found.push_back(it->path());
    }
    // A listing that broke off halfway also ends here, so nothing is deleted from a partial list.
    if (ec) {
        log.Warning(
            fmt::format("cannot list the recordings in {}: {}", folder.string(), ec.message()));
        return;
    }
    if (static_cast<int>(found.size()) <= keep) return;
    std::sort(found.begin(), found.end());
    // With 23 found and 20 to keep, this removes indexes 0 to 2, the earliest names.
    for (size_t i = 0; i + static_cast<size_t>(keep) < found.size(); ++i) {
        if (!std::filesystem::remove(found[i], ec) && ec)
            log.Warning(fmt::format("cannot remove the old recording {}: {}", found[i].string(),
                                    ec.message()));
    }
}

}  // namespace dg::ReplayFiles
