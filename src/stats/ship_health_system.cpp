#include "stats/ship_health_system.h"

#include "meta/health_multiplier.h"
#include "ship/main_module.h"
#include "ship/unit_listener.h"
#include "stats/craft_stats.h"
#include "stats/health_module.h"

namespace dg {

void ShipHealthSystem::Awake() {
    if (MainModule* main = GetComponent<MainModule>()) {
        Ref<ShipHealthSystem> self(this);
        main->OnModuleConnected.Add([self](BaseModule* m, Side s) {
            if (auto* me = self.get()) me->ModuleConnected(m, s);
        });
        main->OnModuleDisconnected.Add([self](BaseModule* m) {
            if (auto* me = self.get()) me->ModuleDisconnected(m);
        });
    }
    if (auto* stat = GetComponent<HealthMultiplier>()) {
        Ref<ShipHealthSystem> self(this);
        stat->OnMultiplierChanged.Add([self](StatMultiplier& s) {
            if (auto* me = self.get()) me->StatUpgrade(s);
        });
    }
}

void ShipHealthSystem::Start() {
    healthMultiplier_ = 1.0f;
    if (auto* stat = GetComponent<HealthMultiplier>()) stockHealthMultiplier_ = stat->Multiplier();
    if (MainModule* main = GetComponent<MainModule>()) modules_.emplace_back(main);
    UpdateHealthMultipliers();
}

void ShipHealthSystem::ModuleConnected(BaseModule* module, Side /*side*/) {
    if (!module) return;
    modules_.emplace_back(module);
    if (auto* health = dynamic_cast<HealthModule*>(module)) {
        healthModule_ = health;
        healthMultiplier_ = health->HealthMultiplier();
        ListenToUnit(health->gameObject(), *this,
                     [](auto& self, std::span<const float> ps) { self.HealthModuleUpgrade(ps); });
    }
    UpdateHealthMultipliers();
}

void ShipHealthSystem::ModuleDisconnected(BaseModule* module) {
    if (!dynamic_cast<HealthModule*>(module)) return;
    healthModule_.reset();
    healthMultiplier_ = 1.0f;
    UpdateHealthMultipliers();
}

void ShipHealthSystem::HealthModuleUpgrade(std::span<const float> upgradeParams) {
    healthMultiplier_ = UnitParam(upgradeParams, UnitUpgradeType::MULTIPLIER);
    UpdateHealthMultipliers();
}

void ShipHealthSystem::StatUpgrade(StatMultiplier& statMultiplier) {
    stockHealthMultiplier_ = statMultiplier.Multiplier();
    UpdateHealthMultipliers();
}

void ShipHealthSystem::UpdateHealthMultipliers() {
    const float value = stockHealthMultiplier_ * healthMultiplier_;
    for (const Ref<BaseModule>& ref : modules_) {
        BaseModule* module = ref.get();
        if (!OnThisCraft(*this, module)) continue;
        module->Stats().healthMultiplier = value;
        module->UpdateStockHealth();
    }
}

}  // namespace dg
