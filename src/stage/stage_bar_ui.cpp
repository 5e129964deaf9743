/*
 * Shows progress through a level's stages on a slider between the current and next level numbers.
 */
#include "stage/stage_bar_ui.h"

#include <string>

namespace dg {

void StageBarUI::Initialize(int countStages) {
    if (StageSlider) StageSlider->SetMaxValue(static_cast<float>(countStages));
}

void StageBarUI::UpdateStage(int stage, int currentLevel) {
    if (CurrentLevelText) CurrentLevelText->text = std::to_string(currentLevel);
    if (NextLevelText) NextLevelText->text = std::to_string(currentLevel + 1);
    Slider* slider = StageSlider.get();
    if (!slider) return;
    slider->SetValue(static_cast<float>(stage));
    // Relies on Initialize having set the maximum: reaching it is what colours the next level's
    // image.
    if (NextLevelImage && static_cast<float>(stage) == slider->MaxValue())
        NextLevelImage->color = CompleteColor;
}

}  // namespace dg
