#pragma once

#include "platform/math/color.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"

namespace dg {

// A bar showing value between minValue and maxValue. The value is always clamped to
// [min, max] when it is set, and again when the limits change, so set the maximum before
// the value. Sliders are display bars unless interactable, in which case a drag on them sets
// the value.
class Slider : public Component {
    DG_COMPONENT(Slider)
public:
    bool interactable = false;
    bool wholeNumbers = false;
    Event<float> onValueChanged;
    Color fillColor{0.35f, 0.8f, 1.0f, 1.0f};
    Color backgroundColor{0.08f, 0.1f, 0.14f, 0.75f};

    float MaxValue() const { return maxValue_; }
    float Value() const { return value_; }
    void SetMaxValue(float v);
    void SetValue(float v);
    // (value - min) / (max - min), 0 when the range is empty.
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

private:
    float Clamped(float v) const;
    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    float value_ = 0.0f;
};

}  // namespace dg
