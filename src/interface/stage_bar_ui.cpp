/*
 * Shows level progress; Initialize sets the maximum that UpdateStage later compares the stage
 * with.
 */
#include "interface/stage_bar_ui.h"

#include <string>

namespace dg {

void StageBarUI::Initialize(int countStages) {
    if (stageSlider) stageSlider->SetMaxValue(static_cast<float>(countStages));
}

void StageBarUI::UpdateStage(int stage, int currentLevel) {
    if (currentLevelText) currentLevelText->text = std::to_string(currentLevel);
    if (nextLevelText) nextLevelText->text = std::to_string(currentLevel + 1);
    Slider* slider = stageSlider.get();
    if (!slider) return;
    slider->SetValue(static_cast<float>(stage));
    // Exact equality is enough for whole numbers: stage 5 of 5 lights the badge. Nothing here
    // restores the earlier colour.
    if (nextLevelImage && static_cast<float>(stage) == slider->MaxValue())
        nextLevelImage->color = completeColor;
}

}  // namespace dg
