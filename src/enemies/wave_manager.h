#pragma once

#include <memory>
#include <vector>

#include "enemies/chapter_config.h"
#include "enemies/mob_kind.h"
#include "enemies/mob_moving_system.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"

namespace dg {

class MobPool;
class ObjectsGenerator;

// Turns a chapter into mobs over time: steps through the waves on their timers, spawns one
// mob per spawn interval and the rest at the wave's end, loops after the last wave and
// reports progress through its events. Works on a run-time copy of its chapter, so
// difficulty scaling never touches the authored asset.
class WaveManager : public Component {
    DG_COMPONENT(WaveManager)
public:
    static constexpr float MINUTE = 60.0f;

    // Scene settings.
    std::shared_ptr<ChapterConfig> chapter;
    Ref<MobMovingSystem> mobMovingSystem;
    Ref<ObjectsGenerator> handlersGenerator;
    Ref<Transform> playerTransform;
    // The ordinary kinds (bodies as plain data, drawn as rows), by template; a template not
    // listed, or none set, makes its bodies as objects.
    const MobKinds* ordinaryKinds = nullptr;

    Event<const std::vector<MobData>&> OnMobsCreated;
    Event<const Wave&> OnWaveChanged;
    Event<ChapterConfig&> OnChapterEnd;
    Event<ChapterConfig&, int> OnMinutePassed;

    // Once, when a run begins.
    void StartChapter();
    void Update() override;
    void UpdateChapterTimer();
    void TrySpawn(int count, const Wave& wave);
    MobPool* GetPoolByTemplate(const Prefab* templ) const;
    std::vector<MobPool*> CreatePools(const ChapterConfig& chapter);
    void SetPause(bool pause) { active_ = !pause; }
    void SetActive(bool active) { active_ = active; }
    bool Active() const { return active_; }
    // Stops the mobs' movement pass (game over).
    void Stop();
    // The time survived.
    float GetTime() const { return chapterTimer_; }

    int CurrentWave() const { return currentWave_; }
    const std::vector<Ref<MobPool>>& MobPools() const { return mobPools_; }

private:
    float waveTimer_ = 0.0f;
    float spawnTimer_ = 0.0f;
    float chapterTimer_ = 0.0f;
    float minuteTimer_ = MINUTE;
    int currentWave_ = 0;
    int countByWave_ = 0;
    bool active_ = false;
    std::vector<Ref<MobPool>> mobPools_;
    // TrySpawn's scratch; a listener of OnMobsCreated must not spawn from inside it.
    std::vector<Vector3> spawnPoints_;
    std::vector<MobData> spawnHandlers_;
    std::vector<MobData> spawnedMobs_;
    bool spawning_ = false;  // while OnMobsCreated's listeners read spawnedMobs_
};

}  // namespace dg
