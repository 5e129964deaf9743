/*
 * Pins the planet's x and z to the target while keeping its starting height, and scrolls the
 * material's texture whether or not there is a target.
 */
#include "scenery/planet_controller.h"

#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "ship/player_controller.h"

namespace dg {

void PlanetController::Start() {
    posy = transform().Position().y;
    if (PlayerController* player = scene().FindObjectOfType<PlayerController>())
        target = &player->transform();
}

void PlanetController::Update() {
    if (mat) {
        mat->mainTextureOffset.x += rollspeed * time().deltaTime;
        // Wraps the offset, 1.02 to 0.02, so it does not grow without end.
        if (mat->mainTextureOffset.x > 1.0f) mat->mainTextureOffset.x -= 1.0f;
    }
    if (!target) return;
    const Vector3 t = target->Position();
    transform().SetPosition({t.x, posy, t.z});
    // Taken from the absolute position, so no error builds up: at z = 10 and speed 1 the pitch is
    // -10 degrees.
    transform().SetRotation(Quaternion::Euler(-speed * t.z, 0.0f, speed * t.x));
}

}  // namespace dg
