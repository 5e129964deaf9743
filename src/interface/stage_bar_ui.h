#pragma once

#include "platform/math/color.h"
#include "platform/scene/component.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace dg {

// Progress through the stages of a level: a bar, the current and the next level number, and
// the next level's badge that lights up when the last stage is reached.
class StageBarUI : public Component {
    DG_COMPONENT(StageBarUI)
public:
    Ref<Slider> stageSlider;
    Ref<Text> currentLevelText;
    Ref<Text> nextLevelText;
    Color completeColor = Color::Yellow();
    Ref<Image> nextLevelImage;

    void Initialize(int countStages);
    void UpdateStage(int stage, int currentLevel);
};

}  // namespace dg
