#pragma once

#include <cstdint>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace dg {

class BulletSystem;
class CurrencySystem;
class ExperienceSystem;
class MainModule;
class MobHandler;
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

    // Counts a kill whenever a hit leaves one of these handlers without health.
    void WatchHandlers(const std::vector<MobHandler*>& handlers);
    void MarkGameOver() { gameOver_ = true; }

    void Start() override;
    void LateUpdate() override;

    int Kills() const { return kills_; }
    int64_t ShotsFired() const { return shots_; }
    int ModulesNow() const;
    int PeakModules() const { return peakModules_; }
    // The level as the level panel shows it (1 at the start of a run).
    int Level() const;
    int CoinsEarned() const;
    float SecondsSurvived() const;
    bool GameOver() const { return gameOver_; }
    bool Started() const;

private:
    int kills_ = 0;
    int64_t shots_ = 0;
    int peakModules_ = 0;
    bool gameOver_ = false;
    Ref<BulletSystem> bullets_;
    std::vector<bool> inFlight_;  // per bullet record, as last seen
};

}  // namespace dg
