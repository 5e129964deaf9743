#pragma once

#include <span>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "ship/side.h"

namespace dg {

class BaseModule;
class HealthModule;
class StatMultiplier;

// Sets the craft's health multiplier: the bought health stat times the factor of the health
// module connected last (1 without one), and has every module recompute its stock health.
// Sits on the main module's object.
class ShipHealthSystem : public Component {
    DG_COMPONENT(ShipHealthSystem)
public:
    void Awake() override;
    void Start() override;

    void ModuleConnected(BaseModule* module, Side side);
    void ModuleDisconnected(BaseModule* module);
    void HealthModuleUpgrade(std::span<const float> upgradeParams);
    void StatUpgrade(StatMultiplier& statMultiplier);
    void UpdateHealthMultipliers();

    float ModuleFactor() const { return healthMultiplier_; }
    float StockFactor() const { return stockHealthMultiplier_; }
    size_t ListedModules() const { return modules_.size(); }

private:
    // The main module and every module ever reported connected (a module connected again is
    // listed again).
    std::vector<Ref<BaseModule>> modules_;
    float healthMultiplier_ = 1.0f;
    float stockHealthMultiplier_ = 1.0f;
    Ref<HealthModule> healthModule_;
};

}  // namespace dg
