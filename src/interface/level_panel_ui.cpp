/*
 * Writes experience and level into the bar's slider and label, skipping whichever of the two is
 * not assigned.
 */
#include "interface/level_panel_ui.h"

#include <string>

namespace dg {

void LevelPanelUI::SetExperience(float currentLevel, float maxLevel) {
    if (!slider) return;
    slider->SetMaxValue(maxLevel);
    slider->SetValue(currentLevel);
}

void LevelPanelUI::SetLevel(int level) {
    if (levelText) levelText->text = std::to_string(level);
}

}  // namespace dg
