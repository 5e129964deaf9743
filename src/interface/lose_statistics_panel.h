#pragma once

#include <string>

#include "platform/scene/component.h"
#include "platform/ui/text.h"

namespace dg {

// The statistics of the run just lost: time survived, coins earned in the run, mobs killed.
class LoseStatisticsPanel : public Component {
    DG_COMPONENT(LoseStatisticsPanel)
public:
    Ref<Text> timeText;
    Ref<Text> coinsText;
    Ref<Text> killsText;

    void SetData(const std::string& time, const std::string& coins, const std::string& kills);
};

}  // namespace dg
