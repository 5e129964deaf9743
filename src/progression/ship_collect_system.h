#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/object.h"
#include "ship/side.h"

namespace dg {

class BaseModule;
class Collider;
class CurrencySystem;
class StatMultiplier;
class WorldObject;

// Sweeps a sphere around every module of the player's craft every 0.3 s, claims the world
// objects it finds, glides each to the module that found it and announces it on arrival.
// Sits on the main module's object, beside the experience, bonus and chest systems that
// listen to OnObjectCollected.
class ShipCollectSystem : public Component {
    DG_COMPONENT(ShipCollectSystem)
public:
    static constexpr int BUFFER_SIZE = 200;
    static constexpr float SWEEP_PERIOD = 0.3f;
    static constexpr float GLIDE_SPEED = 8.0f;

    // Authored.
    int32_t mask = 0;          // the layers collectable objects lie on
    float stockRange = 1.75f;  // the sweep's radius while no magnet module is connected
    Ref<CurrencySystem> currencySystem;

    Event<WorldObject*> OnObjectCollected;

    void Awake() override;
    void Start() override;

    // Pays `amount` times the income multiplier, truncated.
    void CollectMoney(int32_t amount);
    void ModuleConnected(BaseModule* module, Side side);
    void ModuleDisconnected(BaseModule* module);
    void MagnetModuleUpgrade(std::span<const float> upgradeParams);
    void StatUpgrade(StatMultiplier& statMultiplier);

    float Range() const { return range_; }
    size_t SweptModules() const { return modules_.size(); }

private:
    Routine CheckObjects();
    void Sweep();
    void Claim(WorldObject& object, BaseModule& module);
    void Arrive(const Ref<WorldObject>& object);

    std::vector<Ref<BaseModule>> modules_;
    float range_ = stockRange;
    float stockMoneyMultiplier_ = 1.0f;
    std::vector<Collider*> colliders_;
};

}  // namespace dg
