#pragma once

#include <memory>
#include <vector>

#include "enemies/chapter_config.h"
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
    static constexpr float kMinute = 60.0f;

    // Scene settings.
    std::shared_ptr<ChapterConfig> _chapter;
    Ref<MobMovingSystem> _mobMovingSystem;
    Ref<ObjectsGenerator> _handlersGenerator;
    Ref<Transform> _playerTransform;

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
    void SetPause(bool pause) { _active = !pause; }
    void SetActive(bool active) { _active = active; }
    bool Active() const { return _active; }
    // Stops the mobs' movement pass (game over).
    void Stop();
    // The time survived.
    float GetTime() const { return _chapterTimer; }

    int CurrentWave() const { return _currentWave; }
    int CountByWave() const { return _countByWave; }
    float WaveTimer() const { return _waveTimer; }
    float SpawnTimer() const { return _spawnTimer; }
    const std::vector<Ref<MobPool>>& MobPools() const { return _mobPools; }

private:
    float _waveTimer = 0.0f;
    float _spawnTimer = 0.0f;
    float _chapterTimer = 0.0f;
    float _minuteTimer = kMinute;
    int _currentWave = 0;
    int _countByWave = 0;
    bool _active = false;
    std::vector<Ref<MobPool>> _mobPools;
};

}  // namespace dg
