#include "enemies/mini_boss_behaviour.h"

#include "platform/scene/scene.h"

namespace dg {

void MiniBossBehaviour::Die() {
    if (_chestTemplate) scene().Instantiate(*_chestTemplate, transform().Position());
}

}  // namespace dg
