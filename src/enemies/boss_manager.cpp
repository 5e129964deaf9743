/*
 * Turns the wave manager's events into the stages of a boss fight. WaveChanged sets the stage,
 * MobsCreated binds the arriving boss and halts the waves, and BossDefeated, raised by the boss's
 * own event, ends the fight. The event tokens for the boss are kept as one pair, so they always
 * belong to currentBoss_. Delayed and event callbacks hold a Ref to the manager and test it,
 * because they may fire after it is gone.
 */
#include "enemies/boss_manager.h"

#include "analytics/analytic_level_event.h"
#include "enemies/bonus_pause.h"
#include "enemies/boss_behaviour.h"
#include "enemies/mob_handler.h"
#include "enemies/mob_moving_system.h"
#include "enemies/mob_pool.h"
#include "enemies/wave_manager.h"
#include "interface/global_ui.h"
#include "interface/text_pool.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "services/sound_service.h"

namespace dg {

void BossManager::Start() {
    // A wave manager assigned in the scene wins over the one on this object. With neither, nothing
    // is subscribed and no fight is ever staged.
    if (!waveManager) waveManager = GetComponent<WaveManager>();
    WaveManager* waves = waveManager.get();
    if (!waves) return;
    const Ref<BossManager> self(this);
    waveToken_ = waves->OnWaveChanged.Add([self](const Wave& wave) {
        if (self) self->WaveChanged(wave);
    });
    mobsToken_ = waves->OnMobsCreated.Add([self](const std::vector<MobData>& mobs) {
        if (self) self->MobsCreated(mobs);
    });
}

void BossManager::OnDestroy() {
    if (WaveManager* waves = waveManager.get()) {
        waves->OnWaveChanged.Remove(waveToken_);
        waves->OnMobsCreated.Remove(mobsToken_);
    }
    // The boss may outlive this manager, so its two subscriptions are dropped as well.
    if (MobHandler* boss = currentBoss_.get()) {
        boss->OnDamageCollected.Remove(damageToken_);
        boss->OnDestroyed.Remove(destroyedToken_);
    }
}

void BossManager::WaveChanged(const Wave& wave) {
    WaveManager* waves = waveManager.get();
    // The emptiness test has to come first: GetMob(0) indexes the list without a check.
    if (!waves || wave.Mobs() == 0) return;
    // Only the first entry makes a boss wave; later bosses in an ordinary wave do not.
    const MobPool* pool = waves->GetPoolByTemplate(wave.GetMob(0));
    if (!pool || !pool->HoldsBosses()) return;

    DestroyMobs();
    const Vector3 craft = playerTransform ? playerTransform->Position() : transform().Position();
    TextPool::ShowPopup(scene(), MESSAGE, craft);
    SoundService::Play(scene(), SoundClips::BOSS_WARNING);
    if (GameObject* area = bossArea.get()) {
        area->transform().SetPosition(craft);
        area->SetActive(true);
    }
    SetBonusPause(true);
}

void BossManager::DestroyMobs() {
    const Ref<BossManager> self(this);
    // Only the delay starts here. ClearField reads the craft's position when it fires, so the
    // circle is centred on where the craft is 500 ms later.
    scene().delays().After(CLEAR_DELAY_MS, [self] {
        if (self) self->ClearField();
    });
}

void BossManager::ClearField() {
    const Vector3 craft = playerTransform ? playerTransform->Position() : transform().Position();
    std::vector<PhysicsHit> hits;
    scene().physics().OverlapSphereHits(craft, CLEAR_RADIUS, ALL_LAYERS, hits);
    for (const PhysicsHit& hit : hits) {
        MobHandler* mob = MobMovingSystem::HandlerOf(hit);
        if (!mob) continue;
        // The boss may have spawned during the delay and stand inside the radius; without this
        // test the fight would lose it.
        if (dynamic_cast<BossBehaviour*>(mob->Behaviour())) continue;
        mob->SilentDestroy();
    }
}

void BossManager::MobsCreated(const std::vector<MobData>& mobData) {
    // A boss fights alone: a batch of more than one is no boss fight.
    if (mobData.size() != 1 || !mobData[0].mobHandler) return;
    MobHandler& handler = *mobData[0].mobHandler;
    BossBehaviour* boss = dynamic_cast<BossBehaviour*>(handler.Behaviour());
    if (!boss) return;
    // Its tokens are about to be overwritten, after which it could not be unsubscribed. Once
    // released, the earlier boss's death no longer ends the new fight.
    if (MobHandler* previous = currentBoss_.get()) {
        previous->OnDamageCollected.Remove(damageToken_);
        previous->OnDestroyed.Remove(destroyedToken_);
    }
    currentBoss_ = &handler;
    const Ref<BossManager> self(this);
    damageToken_ = handler.OnDamageCollected.Add([self](float amount, float health) {
        if (self) self->BossDamageCollected(amount, health);
    });
    destroyedToken_ = handler.OnDestroyed.Add([self] {
        if (self) self->BossDefeated();
    });
    if (WaveManager* waves = waveManager.get()) waves->SetActive(false);
    // Copied now so that BossDefeated can report the name without touching the boss.
    bossName_ = boss->ClassName();

    if (GlobalUI* ui = scene().Service<GlobalUI>()) {
        if (Slider* slider = ui->bossPanelSlider.get()) {
            // Maximum and value are the same health, so the bar starts full; BossDamageCollected
            // later sets the remaining health on the same scale.
            slider->SetMaxValue(boss->Health());
            slider->SetValue(boss->Health());
            slider->gameObject().SetActive(true);
        }
        if (Text* name = ui->bossNameText.get())
            name->text = boss->title.empty() ? bossName_ : boss->title;
    }
}

void BossManager::BossDamageCollected(float /*amount*/, float health) {
    GlobalUI* ui = scene().Service<GlobalUI>();
    if (Slider* slider = ui ? ui->bossPanelSlider.get() : nullptr) slider->SetValue(health);
}

void BossManager::BossDefeated() {
    // Unsubscribed while the reference still holds; after the reset below, OnDestroy finds no boss
    // to release.
    if (MobHandler* boss = currentBoss_.get()) {
        boss->OnDestroyed.Remove(destroyedToken_);
        boss->OnDamageCollected.Remove(damageToken_);
    }
    currentBoss_.reset();
    // Sent before the name goes back to UNNAMED, or the report would lose it.
    AnalyticLevelEvent::SendBossKillied(engine(), bossName_);
    bossName_ = UNNAMED;

    SetBonusPause(false);
    if (WaveManager* waves = waveManager.get()) waves->SetActive(true);
    if (GameObject* area = bossArea.get()) area->SetActive(false);
    GlobalUI* ui = scene().Service<GlobalUI>();
    if (Slider* slider = ui ? ui->bossPanelSlider.get() : nullptr)
        slider->gameObject().SetActive(false);
}

void BossManager::SetBonusPause(bool pause) {
    if (BonusPause* bonuses = scene().Service<BonusPause>()) bonuses->SetPause(pause);
}

}  // namespace dg
