/*
 * Stores a bar's value and scales its fill, unclamped: 3 of 4 gives 0.75.
 */
#include "interface/sprite_slider.h"

namespace dg {

void SpriteSlider::SetValue(float v) {
    value_ = v;
    if (!inside) return;
    const float fill = maxValue != 0.0f ? value_ / maxValue : 0.0f;
    inside->SetLocalScale({fill, 1.0f, 1.0f});
}

}  // namespace dg
