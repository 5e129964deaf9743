/*
 * Scales Inside along x by value / maxValue: 3 of 4 gives 0.75.
 */
#include "stage/sprite_slider.h"

namespace dg {

void SpriteSlider::SetValue(float v) {
    value = v;
    if (!Inside) return;
    const float fill = maxValue != 0.0f ? value / maxValue : 0.0f;
    Inside->SetLocalScale({fill, 1.0f, 1.0f});
}

}  // namespace dg
