/*
 * Keeps the slider's value within its limits and raises onValueChanged only when the stored value
 * changes.
 */
#include "platform/ui/slider.h"

#include <cmath>

namespace dg {

float Slider::Clamped(float v) const {
    // Rounding comes before the limits, so a fractional limit can still be the result: 2.6 with a
    // maximum of 2.5 rounds to 3, then drops to 2.5.
    if (wholeNumbers) v = std::round(v);
    if (v < minValue_) v = minValue_;
    if (v > maxValue_) v = maxValue_;
    return v;
}

void Slider::SetMaxValue(float v) {
    maxValue_ = v;
    SetValue(value_);
}

void Slider::SetValue(float v) {
    const float clamped = Clamped(v);
    if (clamped == value_) return;
    value_ = clamped;
    onValueChanged.Invoke(value_);
}

float Slider::NormalizedValue() const {
    const float range = maxValue_ - minValue_;
    return range > 0.0f ? (value_ - minValue_) / range : 0.0f;
}

void Slider::SetNormalizedValue(float t) {
    SetValue(minValue_ + (maxValue_ - minValue_) * t);
}

}  // namespace dg
