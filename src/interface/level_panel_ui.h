#pragma once

#include "platform/scene/component.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace dg {

// The level bar across the top of the screen: the experience gathered towards the next level
// and the level number.
class LevelPanelUI : public Component {
    DG_COMPONENT(LevelPanelUI)
public:
    Ref<Slider> slider;
    Ref<Text> levelText;

    // The maximum first: the slider clamps its value to the range it has when set.
    void SetExperience(float currentLevel, float maxLevel);
    void SetLevel(int level);
};

}  // namespace dg
