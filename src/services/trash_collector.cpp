#include "services/trash_collector.h"

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace dg {

Ref<TrashCollector> TrashCollector::instance;

void TrashCollector::Awake() {
    if (instance && instance.get() != this) scene().Destroy(instance.get());
    instance = this;
    objects_.clear();
}

void TrashCollector::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

void TrashCollector::Add(GameObject& object) {
    objects_.emplace_back(&object);
    object.transform().SetParent(&transform(), true);
}

void TrashCollector::Clean() {
    for (const Ref<GameObject>& o : objects_) {
        if (o && !o->DestroyPending()) scene().Destroy(o.get());
    }
    objects_.clear();
}

}  // namespace dg
