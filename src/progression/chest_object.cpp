/*
 * Rolls a chest's coins on request, 30 to 49 with the defaults, and destroys the chest when
 * collected.
 */
#include "progression/chest_object.h"

#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/services/random.h"

namespace dg {

int32_t ChestObject::GetCoins() {
    return coinsForCollect + engine().random().Range(-randomDelta, randomDelta);
}

void ChestObject::Collect() {
    scene().Destroy(&gameObject());
}

}  // namespace dg
