#pragma once

#include <cstdint>

#include "interface/sprite_slider.h"
#include "platform/scene/component.h"

namespace dg {

// A module's health bar.
class ModuleStatusUI : public Component {
    DG_COMPONENT(ModuleStatusUI)
    DG_LISTED(ModuleStatusUI)
public:
    Ref<SpriteSlider> healthBar;

    void SetMaxValue(int32_t maxValue);
    // A value above the maximum becomes the new maximum: health restored past the old full
    // bar (a health booster just connected) shows a full bar, never an overfull one.
    void SetValue(int32_t value);
};

}  // namespace dg
