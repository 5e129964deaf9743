/*
 * Copies the core's speed multiplier into the controller; without a MainModule the old value
 * stays.
 */
#include "ship/bot_controller.h"

#include "ship/main_module.h"

namespace dg {

void BotController::UpdateGeneralMultiplier() {
    if (MainModule* main = GetComponent<MainModule>())
        generalMultiplier_ = main->Stats().speedMultiplier;
}

}  // namespace dg
