#pragma once

#include <cstdint>
#include <string>

#include "platform/math/color.h"
#include "platform/scene/component.h"

namespace dg {

enum class FillMethod : uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom, Radial };

// A picture filling its object's rectangle: drawn as a rounded panel in `color`, or as the
// shape its sprite id names ("circle", "ring", "frame" (a rounded outline), "arrow"
// (pointing up), "check", "star", "heart", "coin", "hand" (pointing up, fingertip at a third
// from the left)); other ids draw a panel. fillAmount shows that part of it (a bar). Disable
// the component (SetEnabled(false)) to hide it.
class Image : public Component {
    DG_COMPONENT(Image)
public:
    Image() = default;
    explicit Image(Color color, std::string sprite = {})
        : sprite(std::move(sprite)), color(color) {}

    std::string sprite;
    Color color = Color::White();
    float fillAmount = 1.0f;  // 0..1
    FillMethod fillMethod = FillMethod::LeftToRight;
    float cornerRadius = 24.0f;  // canvas pixels; panels only
    // Images never take the pointer: only buttons, toggles and interactive sliders do, so a
    // flash or a fade over the whole screen does not swallow the player's touches.
};

}  // namespace dg
