#pragma once

#include <span>

#include "platform/scene/game_object.h"
#include "platform/scene/object.h"
#include "ship/upgrade_unit.h"

namespace dg {

// One slot of an upgrade unit's parameter announcement; 0 when the announcement is shorter.
inline float UnitParam(std::span<const float> params, UnitUpgradeType type) {
    const auto slot = static_cast<size_t>(type);
    return slot < params.size() ? params[slot] : 0.0f;
}

// Subscribes `listener(owner, params)` to the OnUnitUpgrade of the upgrade unit on `object`.
// The subscription is never removed (a unit outlives the craft systems that listened to it
// when its module drifts away), so it holds the owner weakly and goes quiet once the owner is
// destroyed. False when the object carries no unit.
template <class Owner, class Listener>
bool ListenToUnit(const GameObject& object, Owner& owner, Listener listener) {
    UpgradeUnit* unit = object.GetComponent<UpgradeUnit>();
    if (!unit) return false;
    unit->OnUnitUpgrade.Add([self = Ref<Owner>(owner), listener](const auto& params) {
        if (Owner* o = self.get()) listener(*o, std::span<const float>(params));
    });
    return true;
}

}  // namespace dg
