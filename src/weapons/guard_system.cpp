/*
 * Keeps the list of guards of the connected guard module and hands their transforms to
 * CalculateMoving, which the base class supplies. Connecting a module, losing one and upgrading
 * the guards all end in SetupGuards, which scales and targets the guards before passing them on.
 */
#include "weapons/guard_system.h"

#include "platform/scene/game_object.h"
#include "services/camera_target.h"
#include "ship/craft_listener.h"
#include "ship/main_module.h"
#include "ship/unit_listener.h"

namespace dg {

// Null when the craft has no camera target; GuardRoundSystem then falls back to the main module's
// position.
Transform* CraftCentre(const Component& owner) {
    auto targets = owner.gameObject().GetComponentsInChildren<CameraTarget>(true);
    return targets.empty() ? nullptr : &targets.front()->transform();
}

void GuardSystem::Awake() {
    mainModule_ = GetComponent<MainModule>();
    if (MainModule* main = mainModule_.get()) {
        ListenToCraft<GuardSystem>(*main, *this, &GuardSystem::ModuleConnected,
                                   &GuardSystem::ModuleDisconnected);
    }
}

void GuardSystem::ModuleConnected(BaseModule* module, Side /*side*/) {
    if (auto* guards = dynamic_cast<GuardModule*>(module)) {
        guardModule_ = guards;
        ListenToUnit(guards->gameObject(), *this,
                     [](GuardSystem& s, std::span<const float>) { s.GuardUpgrade({}); });
        // The list is refilled only when a guard module arrives; other modules just cause a new
        // path for the guards already held.
        guards_.clear();
        for (Guard* guard : guards->Guards())
            guards_.emplace_back(guard);
    }
    SetupGuards();
}

void GuardSystem::ModuleDisconnected(BaseModule* module) {
    // With the module gone, SetupGuards returns early, and guards_ is left as it was.
    if (module && module == guardModule_.get()) guardModule_.reset();
    SetupGuards();
}

void GuardSystem::GuardUpgrade(const UpgradeParams& /*param*/) {
    // The numbers are read from the module itself, so the parameter is unused and the listener
    // passes an empty one. The list is rebuilt because Guards() returns just the active ones,
    // which may differ after an upgrade.
    guards_.clear();
    if (GuardModule* module = guardModule_.get()) {
        for (Guard* guard : module->Guards())
            guards_.emplace_back(guard);
    }
    SetupGuards();
}

void GuardSystem::SetupGuards() {
    GuardModule* module = guardModule_.get();
    MainModule* main = mainModule_.get();
    if (!module || !main) return;
    Transform* centre = CraftCentre(*this);
    std::vector<Ref<Transform>> moving;
    for (const Ref<Guard>& ref : guards_) {
        Guard* guard = ref.get();
        if (!guard) continue;
        // A range of 7 gives scale 7 / 3.5 = 2.
        guard->transform().SetLocalScale(Vector3::One() *
                                         (module->Range() / GuardModule::RANGE_UNIT));
        guard->SetTarget(centre);
        moving.emplace_back(&guard->transform());
    }
    CalculateMoving(*main, std::move(moving), module->RotateSpeed(), true);
}

}  // namespace dg
