/*
 * Runs a chapter on four timers that Update advances, and turns each due spawn into mobs.
 * StartChapter must come first: it creates the handlers, copies the chapter and builds the pools
 * that TrySpawn draws from. A spawn joins a handler from the movement system, a body from the
 * template's pool and the template's enemy row, then reports the result through OnMobsCreated.
 * After the last wave the index returns to the first while the chapter clock runs on.
 */
#include "enemies/wave_manager.h"

#include <algorithm>
#include <string>

#include "enemies/mob_handler.h"
#include "enemies/mob_pool.h"
#include "enemies/objects_generator.h"
#include "enemies/pattern_base.h"
#include "interface/global_ui.h"
#include "platform/assert.h"
#include "platform/math/mathf.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/services/log.h"
#include "services/game_config.h"

namespace dg {

void WaveManager::StartChapter() {
    if (!chapter || chapter->Waves() == 0) {
        engine().log().Warning("WaveManager: no chapter with waves to start");
        return;
    }
    // False leaves the copies unplaced; TrySpawn positions a handler when it gives it a body.
    if (ObjectsGenerator* generator = handlersGenerator.get()) generator->Generate(false);
    active_ = true;
    auto copy = std::make_shared<ChapterConfig>();
    copy->CopyFrom(*chapter);
    chapter = std::move(copy);
    mobPools_.clear();
    for (MobPool* pool : CreatePools(*chapter))
        mobPools_.emplace_back(pool);

    const Wave& first = *chapter->GetWave(0);
    // The first mob comes one spawn interval into the run, not at once.
    spawnTimer_ = first.GetSpawnTime();
    waveTimer_ = 0.0f;
    currentWave_ = 0;
    countByWave_ = 0;
    chapterTimer_ = 0.0f;
    minuteTimer_ = MINUTE;
    OnWaveChanged.Invoke(first);
}

void WaveManager::Update() {
    if (GameConfig::Pause(engine()) || !active_ || !chapter) return;
    const float dt = time().deltaTime;
    waveTimer_ += dt;
    spawnTimer_ -= dt;
    chapterTimer_ += dt;
    minuteTimer_ -= dt;

    // The added second absorbs rounding between the two timers: at 59.99 s the clock truncates to
    // 59, and (59 + 1) / 60 still gives minute 1, where 59 / 60 would give 0.
    if (minuteTimer_ < 0.0f) {
        // The number comes from the chapter timer, so the lateness of the reset (not added)
        // countdown never shows in it.
        const int minute = (Mathf::TruncToInt(chapterTimer_) + 1) / 60;
        OnMinutePassed.Invoke(*chapter, minute);
        minuteTimer_ = MINUTE;
    }
    UpdateChapterTimer();

    const Wave* wave = chapter->GetWave(currentWave_);
    if (!wave) return;
    if (spawnTimer_ <= 0.0f) {
        spawnTimer_ = wave->GetSpawnTime();
        TrySpawn(1, *wave);
        // Counts attempts, not mobs: a spawn that found no handler or body still uses up its
        // place. With a count of 10 and 7 attempts made, the wave's end asks for the remaining 3.
        countByWave_ += 1;
    }
    if (waveTimer_ < wave->GetTime()) return;

    if (countByWave_ < wave->GetCount()) TrySpawn(wave->GetCount() - countByWave_, *wave);
    waveTimer_ = 0.0f;
    currentWave_ += 1;
    countByWave_ = 0;
    const Wave* next = chapter->GetWave(currentWave_);
    // Only the wave index starts over. The pools, the chapter clock and the running spawn
    // countdown carry on into the new pass.
    if (!next) {
        currentWave_ = 0;
        next = chapter->GetWave(0);
        OnChapterEnd.Invoke(*chapter);
    }
    OnWaveChanged.Invoke(*next);
}

void WaveManager::UpdateChapterTimer() {
    GlobalUI* ui = scene().Service<GlobalUI>();
    if (ui && ui->timerText) ui->timerText->text = FloatToStringTime(chapterTimer_);
}

void WaveManager::TrySpawn(int count, const Wave& wave) {
    // The listeners below are handed the member buffer: a spawn from inside one would
    // rewrite the list they are reading.
    DG_ASSERT(!spawning_);
    Random& random = engine().random();
    // One template is drawn per call, so the batch at a wave's end is all of one kind.
    const Prefab* templ = wave.GetMob(random);
    MobPool* pool = GetPoolByTemplate(templ);
    const Enemy* row = chapter->GetEnemyData(templ);
    const Vector3 craft = playerTransform ? playerTransform->Position() : Vector3::Zero();
    // Member buffers kept at their peak: spawning runs every frame kills are replaced.
    std::vector<Vector3>& points = spawnPoints_;
    points.clear();
    if (const PatternBase* pattern = wave.GetPattern())
        pattern->GetPoints(count, craft, random, points);
    MobMovingSystem* movement = mobMovingSystem.get();
    std::vector<MobData>& handlers = spawnHandlers_;
    handlers.clear();
    if (movement) movement->GetHandlers(count, handlers);

    std::vector<MobData>& filled = spawnedMobs_;
    filled.clear();
    filled.reserve(handlers.size());
    for (size_t i = 0; i < handlers.size(); ++i) {
        const MobData& data = handlers[i];
        // An ordinary kind's body is a count in its pool; any other an object.
        const MobKind* kind = pool && row ? pool->Ordinary() : nullptr;
        MobBehaviour* body = pool && row && !kind ? pool->Pop() : nullptr;
        // TakeBody lowers the idle count as it answers, so it is asked only for an ordinary kind,
        // and a true result must end with the body being given to the handler below.
        if (!body && !(kind && pool->TakeBody())) {
            // No body for this handler: it goes back to being free.
            data.mobObject->SetActive(false);
            continue;
        }
        if (body) body->Initialize(row->Health(), row->Damage(), row->Experience());
        // A pattern may deliver fewer points than there are handlers, or there may be no pattern;
        // the handlers left over start at the craft.
        Vector3 p = i < points.size() ? points[i] : craft;
        p.y = 0.0f;
        data.mobTransform->SetPosition(p);
        movement->SyncRow(data.mobIndex);  // the contact row goes with it

        MobHandler& handler = *data.mobHandler;
        handler.idle = false;
        if (body) {
            handler.SetPool(pool);
            handler.SetBehaviour(body);
        } else {
            handler.SetOrdinaryBody(*pool, row->Health(), row->Damage(), row->Experience());
        }
        // With no body object, kind cannot be null here, because the check above skipped that
        // case.
        handler.UpdateCollider(body ? body->ColliderRadius() : kind->colliderRadius);

        const bool toCraft = body ? body->IsPlayerDirection() : kind->playerDirection;
        movement->ChangeMobSpeed(data.mobIndex, row->Speed());
        movement->ChangeMobTarget(data.mobIndex, toCraft ? playerTransform.get() : nullptr);
        movement->ChangeMobDirection(data.mobIndex, (craft - p).Normalized());

        if (body) {
            body->transform().SetParent(data.mobTransform, false);
            body->transform().SetLocalPosition(Vector3::Zero());
            body->transform().SetLocalRotation(Quaternion::Identity());
        }
        filled.push_back(data);
    }
    spawning_ = true;
    // Also raised with an empty list when no handler received a body.
    OnMobsCreated.Invoke(filled);
    spawning_ = false;
}

MobPool* WaveManager::GetPoolByTemplate(const Prefab* templ) const {
    for (const Ref<MobPool>& pool : mobPools_) {
        if (pool && pool->Template() == templ) return pool.get();
    }
    return nullptr;
}

// Makes one pool per distinct template, sized for the most demanding wave that uses it, not for
// the sum. If three waves with pool sizes 20, 50 and 30 share a template, its pool gets 50 bodies.
std::vector<MobPool*> WaveManager::CreatePools(const ChapterConfig& chapter) {
    struct Entry {
        const Prefab* templ;
        int size;
    };
    std::vector<Entry> entries;
    for (int w = 0; w < chapter.Waves(); ++w) {
        const Wave& wave = *chapter.GetWave(w);
        const int size = wave.PoolSize();
        for (int m = 0; m < wave.Mobs(); ++m) {
            const Prefab* templ = wave.GetMob(m);
            auto it = std::find_if(entries.begin(), entries.end(),
                                   [&](const Entry& e) { return e.templ == templ; });
            if (it == entries.end()) {
                entries.push_back({templ, size});
            } else if (size > it->size) {
                it->size = size;
            }
        }
    }
    std::vector<MobPool*> pools;
    for (size_t j = 0; j < entries.size(); ++j) {
        GameObject& holder = scene().CreateObject("MOB_POOL_" + std::to_string(j));
        MobPool& pool = holder.AddComponent<MobPool>();
        const Prefab* templ = entries[j].templ;
        if (templ)
            pool.Generate(entries[j].size, *templ,
                          ordinaryKinds ? ordinaryKinds->Find(templ) : nullptr);
        pools.push_back(&pool);
    }
    return pools;
}

void WaveManager::Stop() {
    // Only the movement pass is switched off; the active flag and the timers stay as they are.
    if (MobMovingSystem* movement = mobMovingSystem.get()) movement->SetEnabled(false);
}

}  // namespace dg
