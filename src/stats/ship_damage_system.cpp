#include "stats/ship_damage_system.h"

#include "meta/damage_multiplier.h"
#include "progression/unit_listener.h"
#include "ship/main_module.h"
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
    _damageMultiplier = 1.0f;
    if (auto* stat = GetComponent<DamageMultiplier>()) _stockDamageMultiplier = stat->Multiplier();
}

void ShipDamageSystem::ModuleConnected(BaseModule* module, Side /*side*/) {
    if (!module) return;
    _modules.emplace_back(module);
    if (auto* damage = dynamic_cast<DamageModule*>(module)) {
        _damageModule = damage;
        _damageMultiplier = damage->DamageMultiplier();
        ListenToUnit(damage->gameObject(), *this,
                     [](auto& self, std::span<const float> ps) { self.DamageModuleUpgrade(ps); });
    }
    UpdateDamageMultipliers();
}

void ShipDamageSystem::ModuleDisconnected(BaseModule* module) {
    if (!dynamic_cast<DamageModule*>(module)) return;
    _damageModule.reset();
    _damageMultiplier = 1.0f;
    UpdateDamageMultipliers();
}

void ShipDamageSystem::DamageModuleUpgrade(std::span<const float> upgradeParams) {
    _damageMultiplier = UnitParam(upgradeParams, UnitUpgradeType::MULTIPLIER);
    UpdateDamageMultipliers();
}

void ShipDamageSystem::StatUpgrade(StatMultiplier& statMultiplier) {
    _stockDamageMultiplier = statMultiplier.Multiplier();
    UpdateDamageMultipliers();
}

void ShipDamageSystem::UpdateDamageMultipliers() {
    const float value = _stockDamageMultiplier * _damageMultiplier;
    for (const Ref<BaseModule>& ref : _modules) {
        BaseModule* module = ref.get();
        if (!OnThisCraft(*this, module)) continue;
        module->Stats().DamageMultiplier = value;
    }
}

}  // namespace dg
