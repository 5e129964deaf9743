/*
 * Start notes each wave's pool size once, and Update derives the losses from how many of those
 * bodies are idle, so no single death has to be tracked.
 */
#include "reinforcements.h"

#include "enemies/mob_pool.h"
#include "enemies/wave_manager.h"
#include "services/game_config.h"

namespace dg::bench {

void Reinforcements::Start() {
    kinds_.clear();
    const WaveManager* manager = waves.get();
    if (!manager || !manager->chapter) return;
    const ChapterConfig& chapter = *manager->chapter;
    for (int w = 0; w < chapter.Waves(); ++w)
        kinds_.push_back({w, chapter.GetWave(w)->PoolSize()});
}

void Reinforcements::Update() {
    WaveManager* manager = waves.get();
    if (!manager || !manager->chapter || GameConfig::Pause(engine())) return;
    for (const Kind& kind : kinds_) {
        const Wave& wave = *manager->chapter->GetWave(kind.wave);
        const MobPool* pool = manager->GetPoolByTemplate(wave.GetMob(0));
        if (!pool) continue;
        // With 100 bodies, 30 idle and a wave count of 80, 70 are live and 10 are asked for. Read
        // before TrySpawn, so the difference afterwards is what it added.
        const int live = kind.pool - pool->IdleCount();
        const int missing = wave.GetCount() - live;
        if (missing <= 0) continue;
        manager->TrySpawn(missing, wave);
        spawned_ += (kind.pool - pool->IdleCount()) - live;  // as many as found a body
    }
}

}  // namespace dg::bench
