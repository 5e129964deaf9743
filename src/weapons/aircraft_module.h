#pragma once

#include <vector>

#include "platform/physics/trigger_rows.h"
#include "platform/scene/object.h"
#include "platform/scene/transform.h"
#include "ship/base_module.h"
#include "ship/unit_upgrade_type.h"
#include "weapons/aircraft.h"

namespace dg {

// Carries one aircraft. On its period it hurts every enemy inside the aircraft's damage box
// (no knockback); AirportSystem flies the aircraft along the craft's outline.
class AircraftModule : public BaseModule {
    DG_COMPONENT(AircraftModule)
public:
    // The damage box's half size per unit of its marker's local scale.
    static constexpr float BOX_SCALE = 42.0f;

    // Authored.
    float speed = 0.0f;            // kept for the kind's data; the strikes do not use it
    Ref<Transform> damageTrigger;  // centre, size and place of the damage box
    float timer = 1.0f;            // seconds to the first strike

    void Awake() override;
    void Upgrade(const UpgradeParams& upgradeParams);
    void UpdateModule(float delta) override;

    float RotateSpeed() const { return rotateSpeed_; }
    float Range() const { return range_; }
    float Period() const { return rstTimer_; }
    float BaseDamage() const { return damage_; }
    // The first active aircraft among the children.
    Aircraft* GetAircraft() const;

private:
    float range_ = 0.0f;
    float damage_ = 0.0f;
    float rotateSpeed_ = 0.0f;
    float rstTimer_ = 0.0f;
    std::vector<PhysicsHit> hits_;  // the box's finds, kept for its capacity
};

}  // namespace dg
