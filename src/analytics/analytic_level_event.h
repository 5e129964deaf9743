#pragma once

#include <cstdint>
#include <string>

namespace dg {

class Engine;

// Run events for the analytics service: start, finish, end time, boss kills, module choices,
// the first module upgrade. Each call logs its line, reports one event through
// engine.analytics() and mostly flushes; nothing that fails in here reaches the caller.
class AnalyticLevelEvent {
public:
    static constexpr const char* LEVEL_START_COUNT_KEY = "LevelStartCountAllTime";

    // Counts the run in "LevelStartCountAllTime", then reports "level_start".
    static void SendStart(Engine& engine, int32_t level);
    // "level_finish"; its "time" is the active scene's time since load, rounded half to even.
    static void SendFinish(Engine& engine, int32_t level, bool isWin);
    // `time` in whole seconds, reported cut down to a multiple of 10. Not flushed.
    static void SendEndTime(Engine& engine, int32_t time, int32_t level);
    static void SendBossKillied(Engine& engine, const std::string& bossName);
    // `time` in whole seconds, reported cut down to a multiple of 10.
    static void SendSelectedModule(Engine& engine, const std::string& moduleType, int32_t time);
    static void UpgradingFirstTime(Engine& engine);
};

}  // namespace dg
