#pragma once

#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/transform.h"

namespace dg {

// An aircraft travelling the craft's outline; it keeps facing the craft's centre, so its
// body (its first child) flies on the outward side.
class Aircraft : public Component {
    DG_COMPONENT(Aircraft)
public:
    void SetTarget(Transform* target) { target_ = target; }
    Transform* Target() const { return target_.get(); }
    void Update() override;

private:
    Ref<Transform> target_;
};

}  // namespace dg
