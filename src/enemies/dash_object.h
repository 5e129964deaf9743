#pragma once

#include "platform/math/vector3.h"
#include "platform/scene/component.h"

namespace dg {

// The marker that shows where a boss is about to charge: shown for a moment before the dash,
// it points along the dash direction.
class DashObject : public Component {
    DG_COMPONENT(DashObject)
public:
    void SetDirection(Vector3 direction) { direction_ = direction; }
    Vector3 Direction() const { return direction_; }

    // After every movement of the frame, so the marker follows the boss's own turns too.
    void LateUpdate() override;

private:
    Vector3 direction_{0.0f, 0.0f, 1.0f};
};

}  // namespace dg
