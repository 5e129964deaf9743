/*
 * Turns pointer input into a drag: a press decides by raycast whether this object was hit, and
 * dragging_ keeps that answer until release, so later frames follow the pointer without casting
 * again.
 */
#include "scenery/finger_taker.h"

#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "services/camera_config.h"

namespace dg {

void FingerTaker::Update() {
    Camera* cam = camera ? camera : Camera::Main(scene());
    if (!cam) return;
    const Input& input = engine().input();
    const Vector2 pointer = input.PointerPosition();
    if (input.PointerPressed()) {
        RaycastHit hit;
        dragging_ =
            scene().physics().Raycast(cam->ScreenPointToRay(pointer), hit, Mathf::INF, mask) &&
            hit.collider && &hit.collider->gameObject() == &gameObject();
    }
    if (!dragging_) return;
    // Release is handled before the move, so the object stays where the last held frame put it.
    if (!input.PointerHeld()) {
        dragging_ = false;
        OnMouseU.Invoke();
        return;
    }
    const CameraConfig* config = scene().Service<CameraConfig>();
    const float depth = config ? config->distance : 20.0f;
    transform().SetPosition(cam->ScreenToWorldPoint({pointer.x, pointer.y, depth}));
    OnMouseD.Invoke();
}

}  // namespace dg
