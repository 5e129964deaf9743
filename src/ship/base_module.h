#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/vector3.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/object.h"
#include "ship/ship_stats.h"
#include "ship/side.h"
#include "ship/side_point.h"

namespace dg {

class BoxCollider;
class Rigidbody;
class ShipIdentity;

// Base of every square piece of a craft, the main module included: health, the side vectors
// where neighbours attach, the craft's shared multipliers and a state. The main module drives
// every state change of the modules it owns; concrete modules call Initialize when created and
// override UpdateModule.
//
// A module object carries: this component, a ShipIdentity, a box trigger (`TriggerCollider`,
// enabled while attached), a sphere collider for physical contact while free, a child named
// "Body" holding the visuals, and a rigid body only while free.
class BaseModule : public Component {
    DG_COMPONENT(BaseModule)
public:
    enum class ModuleState : int32_t { Main = 0, Connected = 1, Free = 2, Destroyed = 3 };

    static constexpr const char* MODULE_TAG = "ShipModule";

    // Authored.
    std::vector<SidePoint> sidePoints;  // empty: the default sides
    int32_t health = 0;

    Event<int32_t, int32_t> OnDamageCollected;  // (amount, health) on every change of health
    Event<BaseModule*> OnModuleDestroyed;       // raised by DestroyModule

    Ref<ShipIdentity> identity;
    Ref<BoxCollider> triggerCollider;

    // --- properties ------------------------------------------------------------------------
    Side ConnectedSide() const { return connectedSide_; }
    void SetConnectedSide(Side side) { connectedSide_ = side; }
    const std::vector<Vector3>& Sides() const { return sides_; }
    ModuleState State() const { return moduleState_; }
    int32_t Health() const { return health; }
    int32_t StockHealth() const { return stockHealth_; }
    // Made on first read with every multiplier at 1 (a module that never attached).
    ShipStats& Stats();
    const std::shared_ptr<ShipStats>& SharedStats();
    void SetStats(std::shared_ptr<ShipStats> value) { stats_ = std::move(value); }

    // --- virtual operations ---------------------------------------------------------------
    virtual void Initialize();
    virtual void DestroyModule();
    virtual void UpdateModule(float /*delta*/) {}
    virtual void ChangeFreeState();
    virtual void ChangeConnectedState();
    virtual void ChangeDestroyedState();

    // --- the rest ---------------------------------------------------------------------------
    void UpdateSidesByAngle(int32_t angle);
    void SetState(ModuleState state);
    void DecreaseHealth(int32_t amount);
    void ResetHealth();
    void UpdateStockHealth();
    void IncreaseHealthBy(int32_t amount);
    bool TryLoadModuleData();

protected:
    // Identity and trigger from this object; a fresh side list.
    void FindCollaborators();

    int32_t stockHealth_ = 0;  // full health; 0 until computed
    std::vector<Vector3> sides_;
    ModuleState moduleState_ = ModuleState::Free;

private:
    void RecomputeConnectedHealth();

    std::shared_ptr<ShipStats> stats_;
    Side connectedSide_ = Side::UP;
    // The body ChangeConnectedState destroyed: removal waits for the end of the frame, so a
    // module freed again in that frame must not take it for its own.
    Ref<Rigidbody> removedBody_;
};

}  // namespace dg
