#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>

namespace dg {

class Log;

// Recordings of windowed runs kept in the data directory's replays/ folder.
namespace ReplayFiles {

inline constexpr int KEEP = 20;

// The folder in a data directory.
std::filesystem::path Folder(const std::filesystem::path& dataDir);
// replay-20261225-142501-123-seed7.txt (UTC, to the millisecond): names sort by time.
std::filesystem::path NameFor(uint64_t seed, std::chrono::system_clock::time_point when);
// Removes the oldest of the game's own recordings in `folder` until `keep` are left; other
// files there are left alone. Problems go to the log.
void Prune(const std::filesystem::path& folder, int keep, Log& log);

}  // namespace ReplayFiles

}  // namespace dg
