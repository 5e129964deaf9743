#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace dg {

// The unlock progress panel: each time it is shown it waits a second, then fills its bar by
// one fifth, from `stage` × 0.19 to `stage` × 0.2 + 0.2, with a rising sound; the fifth step
// (stage 4) ends at 100 % and celebrates.
class Skinfill : public Component {
    DG_COMPONENT(Skinfill)
public:
    static constexpr const char* OPENED_MODULES = "OpenedModules";

    int32_t level = 0;                       // which picture to show
    int32_t stage = 0;                       // 0..4
    std::vector<std::string> moduleSprites;  // one picture per level
    Ref<Image> skin;
    Ref<Image> fill;
    Ref<Text> percent;
    float speed = 0.2f;  // fill amount per second
    Ref<GameObject> win;
    SharedAudioClip growsound;
    SharedAudioClip winsound;

    bool Finished() const { return finish_; }

    void OnEnable() override;
    void LateUpdate() override;

private:
    void ShowPercent();

    Ref<AudioSource> audio_;
    float pitch_ = 1.0f;
    bool finish_ = true;
    float t_ = 0.0f;
};

}  // namespace dg
