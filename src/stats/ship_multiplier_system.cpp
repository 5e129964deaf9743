#include "stats/ship_multiplier_system.h"

#include "meta/stat_multiplier.h"
#include "ship/craft_listener.h"
#include "ship/main_module.h"
#include "ship/unit_listener.h"
#include "stats/passive_module.h"

namespace dg {

namespace {

// The list keeps every module it was ever told about. A module that drifted away and was
// picked up by another craft now shares that craft's multipliers, so writing through it would
// change a stranger's stats: such entries are passed over, and so are destroyed modules (a
// recomputed stock health would bring a wreck back above zero).
bool OnThisCraft(const Component& system, BaseModule* module) {
    if (!module || module->State() == BaseModule::ModuleState::Destroyed) return false;
    MainModule* main = system.GetComponent<MainModule>();
    return !main || module == main || module->SharedStats() == main->SharedStats();
}

}  // namespace

void ShipMultiplierSystem::Listen(StatMultiplier* stat) {
    if (MainModule* main = GetComponent<MainModule>()) {
        ListenToCraft(*main, *this, &ShipMultiplierSystem::ModuleConnected,
                      &ShipMultiplierSystem::ModuleDisconnected);
    }
    if (stat) {
        Ref<ShipMultiplierSystem> self(this);
        stat->OnMultiplierChanged.Add([self](StatMultiplier& s) {
            if (auto* me = self.get()) me->StatUpgrade(s);
        });
    }
}

void ShipMultiplierSystem::TakeStock(const StatMultiplier* stat) {
    moduleFactor_ = 1.0f;
    if (stat) stockFactor_ = stat->Multiplier();
}

void ShipMultiplierSystem::List(BaseModule& module) {
    modules_.emplace_back(&module);
}

void ShipMultiplierSystem::ModuleConnected(BaseModule* module, Side /*side*/) {
    if (!module) return;
    modules_.emplace_back(module);
    if (const PassiveModule* booster = AsBooster(*module)) {
        moduleFactor_ = booster->Value();
        ListenToUnit(booster->gameObject(), *this,
                     [](auto& self, std::span<const float> ps) { self.BoosterUpgrade(ps); });
    }
    UpdateMultipliers();
}

void ShipMultiplierSystem::ModuleDisconnected(BaseModule* module) {
    if (!module || !AsBooster(*module)) return;
    moduleFactor_ = 1.0f;
    UpdateMultipliers();
}

void ShipMultiplierSystem::BoosterUpgrade(std::span<const float> upgradeParams) {
    moduleFactor_ = UnitParam(upgradeParams, UnitUpgradeType::MULTIPLIER);
    UpdateMultipliers();
}

void ShipMultiplierSystem::StatUpgrade(StatMultiplier& statMultiplier) {
    stockFactor_ = statMultiplier.Multiplier();
    UpdateMultipliers();
}

void ShipMultiplierSystem::UpdateMultipliers() {
    const float value = stockFactor_ * moduleFactor_;
    for (const Ref<BaseModule>& ref : modules_) {
        BaseModule* module = ref.get();
        if (OnThisCraft(*this, module)) Apply(*module, value);
    }
}

}  // namespace dg
