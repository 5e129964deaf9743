#pragma once

#include "platform/scene/component.h"

namespace dg {

// Base of everything the craft can pick up (orbs, bonuses, chests). `Collectable` guards
// against claiming one object twice: set on every enable, cleared by the collector's claim.
class WorldObject : public Component {
    DG_COMPONENT(WorldObject)
public:
    bool collectable = false;

    void OnEnable() override {
        collectable = true;
        Enable();
    }

    // Each time the object is enabled, right after Collectable was set.
    virtual void Enable() {}
    // Once, after the object reached the craft and every listener has run.
    virtual void Collect() {}
};

}  // namespace dg
