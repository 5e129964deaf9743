/*
 * Leaving the box goes to the handler's SilentDestroy, if one exists.
 */
#include "enemies/diagonal_mob_behaviour.h"

#include "enemies/mob_handler.h"

namespace dg {

void DiagonalMobBehaviour::OnBordersExit() {
    if (MobHandler* handler = Handler()) handler->SilentDestroy();
}

}  // namespace dg
