#include "stage/boot_manager.h"

#include "platform/scene/engine.h"
#include "platform/services/log.h"

namespace dg {

Ref<BootManager> BootManager::instance;

void BootManager::Awake() {
    instance = this;
}

void BootManager::Start() {
    if (!engine().LoadScene(sceneToLoad)) engine().log().Line("no scene named " + sceneToLoad);
}

void BootManager::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

}  // namespace dg
