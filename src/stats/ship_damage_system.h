#pragma once

#include <span>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "ship/side.h"

namespace dg {

class BaseModule;
class DamageModule;
class StatMultiplier;

// Sets the craft's damage multiplier: the bought damage stat times the factor of the damage
// module connected last (1 without one). Sits on the main module's object.
class ShipDamageSystem : public Component {
    DG_COMPONENT(ShipDamageSystem)
public:
    void Awake() override;
    void Start() override;

    void ModuleConnected(BaseModule* module, Side side);
    void ModuleDisconnected(BaseModule* module);
    void DamageModuleUpgrade(std::span<const float> upgradeParams);
    void StatUpgrade(StatMultiplier& statMultiplier);
    void UpdateDamageMultipliers();

    float ModuleFactor() const { return damageMultiplier_; }
    float StockFactor() const { return stockDamageMultiplier_; }
    size_t ListedModules() const { return modules_.size(); }

private:
    // Every module ever reported connected; a module connected again is listed again.
    std::vector<Ref<BaseModule>> modules_;
    float damageMultiplier_ = 1.0f;
    float stockDamageMultiplier_ = 1.0f;
    Ref<DamageModule> damageModule_;
};

}  // namespace dg
