#pragma once

#include <cstdint>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace dg {

class BulletSystem;
class MobMovingSystem;
class CurrencySystem;
class ExperienceSystem;
class MainModule;
class StageManager;
class WaveManager;

// What one run has done so far, for the autopilot's report and the statistics: kills, shots,
// the craft's size, the level, the coins and the time survived. It only watches; nothing in
// the game reads it.
class RunStats : public Component {
    DG_COMPONENT(RunStats)
public:
    Ref<MainModule> player;
    Ref<WaveManager> waves;
    Ref<ExperienceSystem> experience;
    Ref<CurrencySystem> currency;
    Ref<StageManager> stage;  // counts the kills and knows when the run is over

    void Start() override;
    void LateUpdate() override;

    int Kills() const;
    int64_t ShotsFired() const { return shots_; }
    int ModulesNow() const;
    int PeakModules() const { return peakModules_; }
    // The level as the level panel shows it (1 at the start of a run).
    int Level() const;
    int CoinsEarned() const;
    float SecondsSurvived() const;
    bool GameOver() const;
    bool Started() const;

    // Pacing marks, in seconds of run time (pauses excluded); negative until they happen.
    float FirstMobSeconds() const { return firstMob_; }
    float FirstKillSeconds() const { return firstKill_; }
    float FirstLevelSeconds() const { return firstLevel_; }
    int MobsAlive() const;
    int PeakMobsAlive() const { return peakMobs_; }
    // The craft's module count and the level at the end of each whole minute survived.
    const std::vector<int>& ModulesByMinute() const { return modulesByMinute_; }
    const std::vector<int>& LevelByMinute() const { return levelByMinute_; }
    // Mobs inside the main camera's view now, and the median of one sample a second of run
    // time for each whole minute survived: the crowd a player sees, not the pool's size.
    int MobsOnScreen() const;
    const std::vector<int>& MobsOnScreenByMinute() const { return onScreenByMinute_; }

private:
    int64_t shots_ = 0;
    int peakModules_ = 0;
    int peakMobs_ = 0;
    float firstMob_ = -1.0f;
    float firstKill_ = -1.0f;
    float firstLevel_ = -1.0f;
    std::vector<int> modulesByMinute_;
    std::vector<int> levelByMinute_;
    std::vector<int> onScreenByMinute_;
    std::vector<int> onScreenSamples_;  // this minute's
    float nextSample_ = 0.0f;
    Ref<BulletSystem> bullets_;
    Ref<MobMovingSystem> mobs_;
    std::vector<bool> inFlight_;  // per bullet record, as last seen
};

}  // namespace dg
