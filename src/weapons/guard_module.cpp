/*
 * Turns and scales one shared body that carries the guards, rather than moving each guard. Upgrade
 * comes first, since it collects the guards and finds the body; SetRotationPosition then places
 * that body and sets the flag without which UpdateModule does nothing.
 */
#include "weapons/guard_module.h"

#include "platform/math/quaternion.h"
#include "platform/scene/game_object.h"
#include "ship/unit_listener.h"
#include "ship/upgrade_unit.h"

namespace dg {

void GuardModule::Awake() {
    Initialize();
    if (UpgradeUnit* unit = GetComponent<UpgradeUnit>()) {
        unit->OnUnitUpgrade.Add([this](const UpgradeParams& p) { Upgrade(p); });
    }
}

std::vector<Guard*> GuardModule::Guards() const {
    return gameObject().GetComponentsInChildren<Guard>();
}

void GuardModule::Upgrade(const UpgradeParams& p) {
    ResetHealth();
    range_ = UnitParam(p, UnitUpgradeType::RANGE);
    damage_ = UnitParam(p, UnitUpgradeType::DAMAGE);
    knockback_ = UnitParam(p, UnitUpgradeType::KNOCKBACK);
    rotateSpeed_ = UnitParam(p, UnitUpgradeType::SPEED);
    guards_.clear();
    for (Guard* guard : Guards()) {
        guards_.emplace_back(guard);
        guard->SetParams(knockback_, damage_);
    }
    // The first guard's parent stands for all of them. Scaling it moves the guards beneath it
    // outward: one at local distance 1 sits 2 away at scale 2.
    rotationBody_ = guards_.empty() ? nullptr : guards_.front()->transform().Parent();
    if (Transform* body = rotationBody_.get())
        body->SetLocalScale(Vector3::One() * (range_ / RANGE_UNIT));
}

void GuardModule::SetRange(float value) {
    range_ = value;
    if (Transform* body = rotationBody_.get()) body->SetLocalScale(Vector3::One() * value);
}

void GuardModule::SetRotationPosition(Vector3 position) {
    Transform* body = rotationBody_.get();
    if (!body) return;
    body->SetPosition(position);
    hasRotation_ = true;
    // Guards get their target here and not in Upgrade, so one first collected by a later upgrade
    // has none from this module until the next call.
    for (const Ref<Guard>& guard : guards_) {
        if (guard) guard->SetTarget(body);
    }
}

void GuardModule::UpdateModule(float delta) {
    if (!hasRotation_) return;
    // The factor reverses the sense of the turn and speeds it up fourfold: rotateSpeed_ 10 over
    // 0.5 s changes angle_ by -20. The angle accumulates without wrapping.
    angle_ += rotateSpeed_ * delta * -4.0f;
    if (Transform* body = rotationBody_.get())
        body->SetLocalRotation(Quaternion::Euler(0.0f, angle_, 0.0f));
}

}  // namespace dg
