/*
 * Feeds a module's damage and destruction events into its health bar and the explosion pool. Start
 * finds the bar and subscribes; after that the module's events drive everything, and without a
 * module nothing is hooked up.
 */
#include "scenery/module_status_tracker.h"

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "scenery/explosion_pool.h"
#include "ship/base_module.h"

namespace dg {

void ModuleStatusTracker::Start() {
    if (!moduleStatusUI) {
        auto bars = gameObject().GetComponentsInChildren<ModuleStatusUI>(true);
        if (!bars.empty()) moduleStatusUI = bars.front();
    }
    BaseModule* module = GetComponent<BaseModule>();
    if (!module) return;
    if (ModuleStatusUI* bar = moduleStatusUI.get()) bar->SetMaxValue(module->Health());
    // The handlers hold a Ref rather than a bare this, so an event that comes after the tracker is
    // gone is skipped.
    const Ref<ModuleStatusTracker> self(this);
    module->OnDamageCollected.Add([self](int32_t amount, int32_t health) {
        if (self) self->DamageCollected(amount, health);
    });
    module->OnModuleDestroyed.Add([self](BaseModule* m) {
        if (self) self->Explode(m);
    });
}

void ModuleStatusTracker::DamageCollected(int32_t /*amount*/, int32_t health) {
    // The hit that brings health to zero leaves the bar alone; Explode hides it.
    if (health <= 0) return;
    if (ModuleStatusUI* bar = moduleStatusUI.get()) bar->SetValue(health);
    // Without this, the earlier hit's routine would hide the bar before the new three seconds are
    // up.
    StopAllRoutines();
    StartRoutine(ActivateUI());
}

Routine ModuleStatusTracker::ActivateUI() {
    ShowBar(true);
    co_await Wait(SHOW_SECONDS);
    ShowBar(false);
}

void ModuleStatusTracker::ShowBar(bool visible) {
    if (ModuleStatusUI* bar = moduleStatusUI.get()) bar->gameObject().SetActive(visible);
}

void ModuleStatusTracker::Explode(BaseModule* module) {
    ShowBar(false);
    if (!module) return;
    ExplosionPool* pool = scene().Service<ExplosionPool>();
    if (!pool) return;
    if (ExplosionParticle* effect = pool->Pop()) {
        effect->SetPool(pool);
        effect->transform().SetPosition(module->transform().Position());
    }
}

}  // namespace dg
