#pragma once

#include "platform/scene/component.h"
#include "platform/scene/transform.h"

namespace dg {

// A bar made of sprites: the filled part (`Inside`) is scaled along x to value / maxValue.
// Its pivot sits at the bar's start, so the bar empties towards that end.
class SpriteSlider : public Component {
    DG_COMPONENT(SpriteSlider)
public:
    float maxValue = 1.0f;
    Ref<Transform> inside;

    float Value() const { return value_; }
    // A bar without a maximum (0) shows empty rather than an infinite scale.
    void SetValue(float v);

private:
    float value_ = 0.0f;
};

}  // namespace dg
