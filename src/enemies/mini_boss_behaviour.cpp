/*
 * Dying spawns the chest, if set, and skips the base drop.
 */
#include "enemies/mini_boss_behaviour.h"

#include "platform/scene/scene.h"

namespace dg {

void MiniBossBehaviour::Die() {
    if (chestTemplate) scene().Instantiate(*chestTemplate, transform().Position());
}

}  // namespace dg
