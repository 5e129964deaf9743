#pragma once

#include <span>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "ship/side.h"

namespace dg {

class BaseModule;
class PassiveModule;
class StatMultiplier;

// What the damage and health systems share. The craft's factor is the bought stat times the
// factor of the booster connected last (1 without one; nothing is summed), written into every
// module the main module ever reported. Sits on the main module's object.
class ShipMultiplierSystem : public Component {
public:
    void ModuleConnected(BaseModule* module, Side side);
    void ModuleDisconnected(BaseModule* module);
    // A level of a connected booster's unit; the booster's own listener has run first.
    void BoosterUpgrade(std::span<const float> upgradeParams);
    void StatUpgrade(StatMultiplier& statMultiplier);
    void UpdateMultipliers();

    float ModuleFactor() const { return moduleFactor_; }
    float StockFactor() const { return stockFactor_; }
    size_t ListedModules() const { return modules_.size(); }

protected:
    // On creation: the main module's connections and the bought stat's changes.
    void Listen(StatMultiplier* stat);
    // When the scene starts: no booster counted and the bought stat's current value.
    void TakeStock(const StatMultiplier* stat);
    void List(BaseModule& module);

private:
    // The booster this system counts; none for every other module.
    virtual const PassiveModule* AsBooster(BaseModule& module) const = 0;
    // Writes the craft's factor into one module of this craft.
    virtual void Apply(BaseModule& module, float value) const = 0;

    // Never pruned: a module connected again is listed again.
    std::vector<Ref<BaseModule>> modules_;
    float moduleFactor_ = 1.0f;
    float stockFactor_ = 1.0f;
};

}  // namespace dg
