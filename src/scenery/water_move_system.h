#pragma once

#include <cstdint>
#include <vector>

#include "platform/scene/component.h"

namespace dg {

class Collider;
class WaterPart;

// Keeps the endless water under a craft: every physics step it notes the water tiles the craft
// is over, and after the frame's updates the tile with the most neighbours listed lays the
// others out around itself. The tiles sit on a layer that touches nothing, so "the craft is
// over it" is an overlap query of `radius` around the craft on `mask` rather than a contact.
class WaterMoveSystem : public Component {
    DG_COMPONENT(WaterMoveSystem)
public:
    int32_t mask = 0;
    float radius = 1.0f;

    void FixedUpdate() override;
    void LateUpdate() override;

    const std::vector<WaterPart*>& WaterParts() const { return waterParts_; }

private:
    void Stay(Collider& other);

    std::vector<WaterPart*> waterParts_;  // this frame's; emptied after each lay-out
    std::vector<Collider*> hits_;
};

}  // namespace dg
