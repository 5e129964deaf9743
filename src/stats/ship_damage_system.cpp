#include "stats/ship_damage_system.h"

#include "meta/damage_multiplier.h"
#include "ship/main_module.h"
#include "ship/unit_listener.h"
#include "stats/craft_stats.h"
#include "stats/damage_module.h"

namespace dg {

void ShipDamageSystem::Awake() {
    if (MainModule* main = GetComponent<MainModule>()) {
        Ref<ShipDamageSystem> self(this);
        main->OnModuleConnected.Add([self](BaseModule* m, Side s) {
            if (auto* me = self.get()) me->ModuleConnected(m, s);
        });
        main->OnModuleDisconnected.Add([self](BaseModule* m) {
            if (auto* me = self.get()) me->ModuleDisconnected(m);
        });
    }
    if (auto* stat = GetComponent<DamageMultiplier>()) {
        Ref<ShipDamageSystem> self(this);
        stat->OnMultiplierChanged.Add([self](StatMultiplier& s) {
            if (auto* me = self.get()) me->StatUpgrade(s);
        });
    }
}

void ShipDamageSystem::Start() {
    damageMultiplier_ = 1.0f;
    if (auto* stat = GetComponent<DamageMultiplier>()) stockDamageMultiplier_ = stat->Multiplier();
}

void ShipDamageSystem::ModuleConnected(BaseModule* module, Side /*side*/) {
    if (!module) return;
    modules_.emplace_back(module);
    if (auto* damage = dynamic_cast<DamageModule*>(module)) {
        damageModule_ = damage;
        damageMultiplier_ = damage->DamageMultiplier();
        ListenToUnit(damage->gameObject(), *this,
                     [](auto& self, std::span<const float> ps) { self.DamageModuleUpgrade(ps); });
    }
    UpdateDamageMultipliers();
}

void ShipDamageSystem::ModuleDisconnected(BaseModule* module) {
    if (!dynamic_cast<DamageModule*>(module)) return;
    damageModule_.reset();
    damageMultiplier_ = 1.0f;
    UpdateDamageMultipliers();
}

void ShipDamageSystem::DamageModuleUpgrade(std::span<const float> upgradeParams) {
    damageMultiplier_ = UnitParam(upgradeParams, UnitUpgradeType::MULTIPLIER);
    UpdateDamageMultipliers();
}

void ShipDamageSystem::StatUpgrade(StatMultiplier& statMultiplier) {
    stockDamageMultiplier_ = statMultiplier.Multiplier();
    UpdateDamageMultipliers();
}

void ShipDamageSystem::UpdateDamageMultipliers() {
    const float value = stockDamageMultiplier_ * damageMultiplier_;
    for (const Ref<BaseModule>& ref : modules_) {
        BaseModule* module = ref.get();
        if (!OnThisCraft(*this, module)) continue;
        module->Stats().damageMultiplier = value;
    }
}

}  // namespace dg
