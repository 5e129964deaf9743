#pragma once

#include "platform/math/color.h"
#include "platform/scene/component.h"

namespace dg {

// A bright rim around every shape of its object and the object's children (the hit blink).
// The alpha is the strength and may go outside [0, 1] (it is animated that way); the program
// clamps it when it draws.
class Outline : public Component {
    DG_COMPONENT(Outline)
    DG_LISTED(Outline)
public:
    Color outlineColor{1.0f, 1.0f, 1.0f, 0.0f};
    float outlineWidth = 2.0f;

    float Strength() const {
        return outlineColor.a < 0.0f ? 0.0f : (outlineColor.a > 1.0f ? 1.0f : outlineColor.a);
    }
};

}  // namespace dg
