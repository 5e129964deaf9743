#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/state_hash.h"

namespace dg {

// What a recorded run says about itself, beside its input events: lines starting with "#@"
// (a comment to any other reader of input scripts).
//
//   #@ seed 7                 the run's seed
//   #@ window 540 960         the window's size in pixels when the run began
//   #@ today 20261225         the day's seed the menu's DAILY RUN played then
//   #@ daily                  the run began as the day's run (--daily)
//   #@ hash 10 25d148697ce9ef4b   the state hash at that second of game time
//   #@ frames 1500            how many frames the run lasted
//   #@ result 42 3 7 118.5    kills, level, modules, seconds survived at its end
struct RunResult {
    int kills = 0;
    int level = 1;
    int modules = 0;
    double secondsSurvived = 0.0;
    bool operator==(const RunResult&) const = default;
};

struct ReplayNotes {
    std::optional<uint64_t> seed;
    std::optional<std::pair<int, int>> window;
    std::optional<uint64_t> today;
    bool daily = false;
    std::vector<HashMark> hashes;
    std::optional<int64_t> frames;
    std::optional<RunResult> result;

    // Reads one "#@" line (without the "#@"); an empty string when fine, else what is wrong.
    std::string Read(std::string_view rest);
};

// The "#@ result" line's text, also used to say what a replay ended with.
std::string ResultText(const RunResult& result);

}  // namespace dg
