/*
 * Feeds whole-number health to a sprite slider, raising the maximum before the value so the range
 * already covers it.
 */
#include "interface/module_status_ui.h"

namespace dg {

void ModuleStatusUI::SetMaxValue(int32_t maxValue) {
    if (healthBar) healthBar->maxValue = static_cast<float>(maxValue);
}

void ModuleStatusUI::SetValue(int32_t value) {
    SpriteSlider* bar = healthBar.get();
    if (!bar) return;
    const float v = static_cast<float>(value);
    if (v > bar->maxValue) bar->maxValue = v;
    bar->SetValue(v);
}

}  // namespace dg
