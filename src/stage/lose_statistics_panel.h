#pragma once

#include <string>

#include "platform/scene/component.h"
#include "platform/ui/text.h"

namespace dg {

// The statistics of the run just lost: time survived, coins earned in the run, mobs killed.
class LoseStatisticsPanel : public Component {
    DG_COMPONENT(LoseStatisticsPanel)
public:
    Ref<Text> _timeText;
    Ref<Text> _coinsText;
    Ref<Text> _killsText;

    void SetData(const std::string& time, const std::string& coins, const std::string& kills);
};

}  // namespace dg
