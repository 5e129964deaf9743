#pragma once

#include "platform/math/color.h"
#include "platform/scene/component.h"
#include "platform/ui/image.h"

namespace dg {

// A white flash over the screen: every time its object is enabled it starts opaque and fades
// out in about 1/7 s, then deactivates its own object. Enabling it again while it runs does
// nothing, since the object is already active.
class FlashUI : public Component {
    DG_COMPONENT(FlashUI)
public:
    static constexpr float FADE_SPEED = 7.0f;  // alpha per second

    Ref<Image> image;
    Color color = Color::White();

    void OnEnable() override;

private:
    Routine Fade();
    void Apply();
};

}  // namespace dg
