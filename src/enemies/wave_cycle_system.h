#pragma once

#include "platform/scene/component.h"
#include "platform/scene/event.h"

namespace dg {

class ChapterConfig;
class WaveManager;

// Raises enemy strength every minute from the fifth on and announces each new pass through
// the chapter. Sits on the wave manager's object.
class WaveCycleSystem : public Component {
    DG_COMPONENT(WaveCycleSystem)
public:
    static constexpr const char* NEW_CHAPTER_TEXT =
        "<color=yellow><size=50>NEW CHAPTER!</size></color>";

    float paramsMultiplier = 1.1f;

    void Start() override;
    void OnDestroy() override;

    void ChapterEnds(ChapterConfig& config);
    void MinutePassed(ChapterConfig& config, int minute);

private:
    Ref<WaveManager> waveManager_;
    EventToken endToken_ = 0;
    EventToken minuteToken_ = 0;
};

}  // namespace dg
