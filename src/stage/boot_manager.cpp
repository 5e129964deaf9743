/*
 * Registers itself as a service in Awake, loads the scene in Start and unregisters in OnDestroy; a
 * failed load is logged.
 */
#include "stage/boot_manager.h"

#include "platform/scene/scene.h"

#include "platform/scene/engine.h"
#include "platform/services/log.h"

namespace dg {

void BootManager::Awake() {
    scene().services().Replace(*this);
}

void BootManager::Start() {
    if (!engine().LoadScene(sceneToLoad)) engine().log().Error("no scene named " + sceneToLoad);
}

void BootManager::OnDestroy() {
    scene().services().Remove(*this);
}

}  // namespace dg
