#pragma once

#include "platform/math/animation_curve.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/transform.h"

namespace dg {

// Grows a newly made object in: its local scale follows the curves over `time` seconds, then
// it stands at full size and the component removes itself.
class SpawnAnimation : public Component {
    DG_COMPONENT(SpawnAnimation)
public:
    AnimationCurve xcurve, ycurve, zcurve;  // scale over normalised time
    float t = 0.0f;
    float time = 0.35f;  // seconds
    Ref<Transform> tr;

    void Start() override;
    void Update() override;

    // A grow-in that overshoots a little before it settles.
    static AnimationCurve Pop();
};

}  // namespace dg
