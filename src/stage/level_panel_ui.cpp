/*
 * Puts experience on a slider, maximum before value, and the level on a label; unset references
 * are skipped.
 */
#include "stage/level_panel_ui.h"

#include <string>

namespace dg {

void LevelPanelUI::SetExperience(float currentLevel, float maxLevel) {
    if (!_slider) return;
    _slider->SetMaxValue(maxLevel);
    _slider->SetValue(currentLevel);
}

void LevelPanelUI::SetLevel(int level) {
    if (_levelText) _levelText->text = std::to_string(level);
}

}  // namespace dg
