/*
 * Turns each change of the craft's shape and each upgrade of its guard module into one delayed
 * placement. The craft's listener calls and the unit's upgrade call meet in UpdateGuardModule,
 * which schedules PlaceGuards; that step reads the grid and the guards afresh, so it works from
 * the state at the end of the delay.
 */
#include "weapons/guard_round_system.h"

#include <algorithm>

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "ship/craft_listener.h"
#include "ship/main_module.h"
#include "ship/unit_listener.h"
#include "weapons/guard_system.h"

namespace dg {

void GuardRoundSystem::Awake() {
    mainModule_ = GetComponent<MainModule>();
    if (MainModule* main = mainModule_.get()) {
        ListenToCraft<GuardRoundSystem>(*main, *this, &GuardRoundSystem::ModuleConnected,
                                        &GuardRoundSystem::ModuleDisconnected);
    }
}

void GuardRoundSystem::ModuleConnected(BaseModule* module, Side /*side*/) {
    if (auto* guards = dynamic_cast<GuardModule*>(module)) {
        guardModule_ = guards;
        ListenToUnit(guards->gameObject(), *this,
                     [](GuardRoundSystem& s, std::span<const float>) { s.GuardUpgrade(); });
    }
    // Runs for other kinds of module too, since they change the grid's size.
    UpdateGuardModule();
}

void GuardRoundSystem::ModuleDisconnected(BaseModule* module) {
    if (module && module == guardModule_.get()) guardModule_.reset();
    UpdateGuardModule();
}

void GuardRoundSystem::GuardUpgrade() {
    UpdateGuardModule();
}

void GuardRoundSystem::UpdateGuardModule() {
    if (!guardModule_) return;
    // Each call schedules its own run. The Ref is tested because the component may be gone by
    // then.
    scene().delays().After(PLACE_DELAY_MS, [self = Ref<GuardRoundSystem>(this)] {
        if (self) self->PlaceGuards();
    });
}

void GuardRoundSystem::PlaceGuards() {
    GuardModule* module = guardModule_.get();
    MainModule* main = mainModule_.get();
    if (!module || !main) return;
    const Vector3 first = main->FirstGridPoint(), last = main->LastGridPoint();
    // The longer side counts: a grid 4 by 2 between its end points gives 4.
    const float a = std::max(last.x - first.x, last.z - first.z);
    for (Guard* guard : module->Guards()) {
        Transform& own = guard->transform();
        const float scale = own.LocalScale().x;
        if (own.ChildCount() == 0 || scale == 0.0f) continue;
        // The parent's scale multiplies a local position, so it is divided out: with a = 4 and
        // scale 2, local z is -1, which stands 2 units out.
        own.GetChild(0)->SetLocalPosition(Vector3{0.0f, 0.0f, -a / 2.0f} / scale);
    }
    const Transform* centre = CraftCentre(*this);
    module->SetRotationPosition(centre ? centre->Position() : main->transform().Position());
}

}  // namespace dg
