#pragma once

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace dg {

class MainModule;
class WorldObject;

// Applies every collected bonus to the craft. Sits on the main module's object.
class BonusSystem : public Component {
    DG_COMPONENT(BonusSystem)
public:
    void Start() override;
    // Bonuses act on the main module; other pickups are left to their own listeners.
    void BonusCollected(WorldObject* worldObject);

private:
    Ref<MainModule> mainModule_;
};

}  // namespace dg
