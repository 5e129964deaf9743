#include "ship/spawn_animation.h"

#include "platform/scene/scene.h"

namespace dg {

void SpawnAnimation::Start() {
    if (!tr) tr = &transform();
    tr->SetLocalScale(Vector3::Zero());
}

void SpawnAnimation::Update() {
    Transform* own = tr.get();
    if (!own) return;
    // A duration of 0 (or less) finishes on the first frame instead of dividing by it.
    t = time > 0.0f ? t + Component::time().deltaTime / time : 1.0f;
    if (t >= 1.0f) {
        own->SetLocalScale(Vector3::One());
        scene().Destroy(this);
        return;
    }
    own->SetLocalScale({xcurve.Evaluate(t), ycurve.Evaluate(t), zcurve.Evaluate(t)});
}

AnimationCurve SpawnAnimation::Pop() {
    AnimationCurve curve;
    curve.AddKey({0.0f, 0.0f, 2.5f, 2.5f});
    curve.AddKey({0.7f, 1.12f, 0.0f, 0.0f});
    curve.AddKey({1.0f, 1.0f, 0.0f, 0.0f});
    return curve;
}

}  // namespace dg
