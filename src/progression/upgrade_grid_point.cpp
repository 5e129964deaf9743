/*
 * Hides a placement cell whose small check sphere touches a module; it never shows one, so callers
 * activate the point first.
 */
#include "progression/upgrade_grid_point.h"

#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene.h"
#include "ship/base_module.h"

namespace dg {

void UpgradeGridPoint::Check(int32_t mask) {
    for (Collider* hit :
         scene().physics().OverlapSphere(transform().Position(), CHECK_RADIUS, mask)) {
        // Only the collider's own object is tested.
        if (hit->gameObject().GetComponent<BaseModule>()) {
            gameObject().SetActive(false);
            return;
        }
    }
}

}  // namespace dg
