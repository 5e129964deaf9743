/*
 * A routine repeatedly sweeps a sphere around each module of the craft, the main one included, and
 * claims the collectable objects it finds. A claimed object glides to the module that caught it;
 * Arrive then announces it through OnObjectCollected, where listeners apply its effect, and
 * finally lets it remove itself. The sphere's radius follows the magnet module, and the money
 * multiplier follows the income multiplier.
 */
#include "progression/ship_collect_system.h"

#include <algorithm>

#include "meta/currency_system.h"
#include "meta/income_multiplier.h"
#include "platform/math/mathf.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene.h"
#include "progression/money_bonus.h"
#include "progression/world_object.h"
#include "services/movement_system.h"
#include "ship/craft_listener.h"
#include "ship/main_module.h"
#include "ship/unit_listener.h"
#include "stats/magnet_module.h"

namespace dg {

void ShipCollectSystem::Awake() {
    if (MainModule* main = GetComponent<MainModule>()) {
        ListenToCraft(*main, *this, &ShipCollectSystem::ModuleConnected,
                      &ShipCollectSystem::ModuleDisconnected);
    }
    if (auto* income = GetComponent<IncomeMultiplier>()) {
        Ref<ShipCollectSystem> self(this);
        income->OnMultiplierChanged.Add([self](StatMultiplier& s) {
            if (auto* me = self.get()) me->StatUpgrade(s);
        });
    }
}

void ShipCollectSystem::Start() {
    range_ = stockRange;
    // Sized once and reused by each overlap query, so one query yields at most BUFFER_SIZE
    // colliders.
    colliders_.assign(BUFFER_SIZE, nullptr);
    // The event hooked in Awake reports changes, so the starting value is read here.
    if (auto* income = GetComponent<IncomeMultiplier>())
        stockMoneyMultiplier_ = income->Multiplier();
    if (MainModule* main = GetComponent<MainModule>()) modules_.emplace_back(main);
    StartRoutine(CheckObjects());
}

void ShipCollectSystem::CollectMoney(int32_t amount) {
    // The fraction is dropped: 10 coins at 1.25 pay 12. Without a currency system set, nothing is
    // paid.
    const int32_t coins = Mathf::TruncToInt(static_cast<float>(amount) * stockMoneyMultiplier_);
    if (CurrencySystem* currency = currencySystem.get()) currency->IncreaseMoney(coins);
}

void ShipCollectSystem::ModuleConnected(BaseModule* module, Side /*side*/) {
    if (!module) return;
    // Each connected module widens the swept area, whether or not it is a magnet.
    modules_.emplace_back(module);
    if (auto* magnet = dynamic_cast<MagnetModule*>(module)) {
        range_ = magnet->Range();
        ListenToUnit(magnet->gameObject(), *this,
                     [](auto& self, std::span<const float> ps) { self.MagnetModuleUpgrade(ps); });
    }
}

void ShipCollectSystem::ModuleDisconnected(BaseModule* module) {
    auto it = std::find_if(modules_.begin(), modules_.end(),
                           [&](const Ref<BaseModule>& m) { return m.get() == module; });
    if (it != modules_.end()) modules_.erase(it);
    // A null module fails this cast too, so it leaves the range alone.
    if (dynamic_cast<MagnetModule*>(module)) range_ = stockRange;
}

void ShipCollectSystem::MagnetModuleUpgrade(std::span<const float> upgradeParams) {
    // The new range takes the place of the old one and applies from the next overlap query.
    range_ = UnitParam(upgradeParams, UnitUpgradeType::RANGE);
}

void ShipCollectSystem::StatUpgrade(StatMultiplier& statMultiplier) {
    stockMoneyMultiplier_ = statMultiplier.Multiplier();
}

Routine ShipCollectSystem::CheckObjects() {
    while (true) {
        Sweep();
        co_await Wait(SWEEP_PERIOD);
    }
}

void ShipCollectSystem::Sweep() {
    PhysicsWorld& physics = scene().physics();
    // By index with the size read again: an arrival on the first step of its glide runs the
    // listeners, which may change the module list.
    for (size_t m = 0; m < modules_.size(); ++m) {
        BaseModule* module = modules_[m].get();
        // A module may have been destroyed while still listed; its Ref then gives null and the
        // entry is passed over.
        if (!module) continue;
        const int count =
            physics.OverlapSphereNonAlloc(module->transform().Position(), range_, colliders_, mask);
        for (int i = 0; i < count; ++i) {
            Collider* hit = colliders_[static_cast<size_t>(i)];
            WorldObject* object = hit ? hit->gameObject().GetComponent<WorldObject>() : nullptr;
            // Spheres of neighbouring modules overlap and may report the same object. The first
            // claim lowers the flag, so later hits in this sweep and the following ones skip it.
            if (!object || !object->collectable) continue;
            Claim(*object, *module);
        }
    }
}

void ShipCollectSystem::Claim(WorldObject& object, BaseModule& module) {
    // Lowered before the glide starts, because the object stays within reach of the sweeps for the
    // whole way.
    object.collectable = false;
    // As a child of the module, the object glides towards local zero and so still meets the module
    // when the craft moves.
    object.transform().SetParent(&module.transform(), true);
    Ref<WorldObject> claimed(object);
    Ref<ShipCollectSystem> self(this);
    // The glide may outlast both the object and this component, so the callback holds Refs and
    // checks each on arrival.
    auto arrive = [self, claimed] {
        if (auto* me = self.get()) me->Arrive(claimed);
    };
    if (MovementSystem* movement = scene().Service<MovementSystem>()) {
        movement->MoveToLocal(object.transform(), Vector3::Zero(), movement->Lerp(), GLIDE_SPEED,
                              arrive, 0.0f);
    } else {
        arrive();  // nothing to glide with: the pickup lands at once
    }
}

void ShipCollectSystem::Arrive(const Ref<WorldObject>& claimed) {
    WorldObject* object = claimed.get();
    if (!object) return;
    // The order matters: listeners and ShowText read the object's values and position, while
    // Collect destroys it or returns it to a pool, so Collect comes last.
    if (!OnObjectCollected.Empty()) OnObjectCollected.Invoke(object);
    // The popup uses the same multiplier as CollectMoney, so it shows the sum that was paid.
    if (auto* money = dynamic_cast<MoneyBonus*>(object)) money->ShowText(stockMoneyMultiplier_);
    object->Collect();
}

}  // namespace dg
