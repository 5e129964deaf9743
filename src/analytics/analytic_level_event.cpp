/*
 * Turns moments of a run into named analytics events, with parameters taken from the arguments,
 * the settings store and the active scene. The public methods do their work inside Guarded, so an
 * exception drops the remaining steps of that one event and goes no further. Start and finish
 * events share StartSet, which reads the stored run counter; only SendStart raises it here, so a
 * finish normally carries the count its own start left.
 */
#include "analytics/analytic_level_event.h"

#include <cstdlib>

#include "analytics/guarded.h"
#include "platform/math/mathf.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/services/analytics_client.h"
#include "platform/services/log.h"
#include "platform/store/settings_store.h"

namespace dg {

namespace {

// Levels and counts come from outside (the store, callers); wrap rather than overflow.
int32_t PlusOne(int32_t value) {
    // Signed overflow would be undefined, so the sum is made unsigned: 2147483647 becomes
    // -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(value) + 1u);
}

// Times are reported in buckets of 10 s: 127 -> 120, 9 -> 0.
int32_t CutToTens(int32_t time) {
    // Integer division drops the remainder toward zero, so -7 gives 0 and -127 gives -120.
    return time / 10 * 10;
}

// n in the pattern "level_0"; a negative number keeps its sign in front of the pattern.
std::string LevelName(int32_t n) {
    // Widened first because the absolute value of the lowest int32_t does not fit in 32 bits. For
    // example, -3 becomes "-level_3".
    const int64_t wide = n;
    return (wide < 0 ? "-level_" : "level_") + std::to_string(std::llabs(wide));
}

// The parameters "level_start" and "level_finish" share.
AnalyticsParams StartSet(Engine& engine, int32_t level) {
    // Callers count levels from zero and the events from one: level 0 is sent as 1 and "level_1".
    const int32_t n = PlusOne(level);
    return {
        {"level_number", n},
        {"level_name", LevelName(n)},
        {"level_count", engine.store().GetInt(AnalyticLevelEvent::LEVEL_START_COUNT_KEY, 0)},
        {"level_diff", std::string("normal")},
        {"level_loop", 1},
        {"level_random", true},
        {"level_type", std::string("normal")},
        {"game_mode", std::string("levels")},
    };
}

}  // namespace

void AnalyticLevelEvent::SendStart(Engine& engine, int32_t level) {
    analytics::Guarded([&] {
        engine.log().Debug("level start sended: " + std::to_string(PlusOne(level)));
        SettingsStore& store = engine.store();
        // Must come before StartSet, which reads this key again for "level_count": with 4 stored,
        // this start is reported as 5.
        store.SetInt(LEVEL_START_COUNT_KEY, PlusOne(store.GetInt(LEVEL_START_COUNT_KEY, 0)));
        engine.analytics().Report("level_start", StartSet(engine, level));
        engine.analytics().Flush();
    });
}

void AnalyticLevelEvent::SendFinish(Engine& engine, int32_t level, bool isWin) {
    analytics::Guarded([&] {
        const std::string result = isWin ? "win" : "lose";
        engine.log().Debug("level finish sended: " + std::to_string(PlusOne(level)) +
                           " with:" + result);
        // Since the scene loaded, so the menu time before the run counts too.
        const Scene* scene = engine.ActiveScene();
        // Without an active scene the event still goes out, with a time of 0.
        const int32_t time = scene ? Mathf::RoundToInt(scene->time().TimeSinceLevelLoad()) : 0;
        AnalyticsParams params = StartSet(engine, level);
        // Added after the shared set, so both events keep the same leading parameters.
        params.emplace_back("result", result);
        params.emplace_back("time", time);
        params.emplace_back("progress", isWin ? 100 : 0);
        params.emplace_back("continue", 0);
        engine.analytics().Report("level_finish", params);
        engine.analytics().Flush();
    });
}

void AnalyticLevelEvent::SendEndTime(Engine& engine, int32_t time, int32_t level) {
    analytics::Guarded([&] {
        const int32_t cut = CutToTens(time);
        engine.log().Debug("level end sent: " + std::to_string(cut) +
                           " level : " + std::to_string(level));
        // The level goes out as given here, without the PlusOne that the start and finish events
        // apply.
        engine.analytics().Report("end_time", {{"time", cut}, {"level", level}});
    });
}

void AnalyticLevelEvent::SendBossKillied(Engine& engine, const std::string& bossName) {
    analytics::Guarded([&] {
        engine.log().Debug("boss killed" + bossName);
        engine.analytics().Report("boss_killed", {{"boss_name", bossName}});
        engine.analytics().Flush();
    });
}

void AnalyticLevelEvent::SendSelectedModule(Engine& engine, const std::string& moduleType,
                                            int32_t time) {
    analytics::Guarded([&] {
        const int32_t cut = CutToTens(time);
        engine.log().Debug("selected module " + moduleType + " - " + std::to_string(cut));
        engine.analytics().Report("module_selected",
                                  {{"module_selected", moduleType}, {"time", cut}});
        engine.analytics().Flush();
    });
}

void AnalyticLevelEvent::UpgradingFirstTime(Engine& engine) {
    analytics::Guarded([&] {
        engine.analytics().Report("upgrade_first_time", {{"upgrade", 1}});
        engine.analytics().Flush();
    });
}

}  // namespace dg
