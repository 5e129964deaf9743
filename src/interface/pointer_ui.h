#pragma once

#include <cstdint>

#include "platform/math/color.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/scene/component.h"

namespace dg {

class Image;
class Text;
class Transform;

// One arrow at the screen's edge: a badge (`main`) with the craft's module count
// (`distanceText`) and an arrow head (`arrow`) that points at the craft. The arrow's object is
// an overlay placed by screen pixels; the head sits `arrowRadius` canvas pixels from the
// badge's centre on the side of the craft, turned to face it.
class PointerUI : public Component {
    DG_COMPONENT(PointerUI)
public:
    Ref<Text> distanceText;  // none on the boss arrow: it says BOSS, not a count
    Ref<Image> main;
    Transform* arrow = nullptr;
    float arrowRadius = 70.0f;

    void UpdateInfo(int32_t countBlocks);
    void SetColor(Color color);
    // `position` in screen pixels; `rotation` about the screen's z, 0 pointing up.
    void UpdateTransform(Vector3 position, Quaternion rotation);
};

}  // namespace dg
