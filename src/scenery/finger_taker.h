#pragma once

#include <cstdint>

#include "platform/scene/component.h"
#include "platform/scene/event.h"

namespace dg {

class Camera;

// Lets the player pick this object up with the pointer and drag it over the water: pressed on
// its collider (a camera ray on `mask`), it follows the pointer at the camera configuration's
// distance, raising OnMouseD every frame of the drag and OnMouseU on release.
class FingerTaker : public Component {
    DG_COMPONENT(FingerTaker)
public:
    Camera* camera = nullptr;  // the main camera when left empty
    int32_t mask = 0;
    Event<> OnMouseD;
    Event<> OnMouseU;

    void Update() override;
    bool Dragging() const { return dragging_; }

private:
    bool dragging_ = false;
};

}  // namespace dg
