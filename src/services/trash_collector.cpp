/*
 * Collects objects under this component's transform and destroys them together in Clean; a newly
 * awakened collector takes over the scene's service slot and destroys the one it replaced.
 */
#include "services/trash_collector.h"

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace dg {

void TrashCollector::Awake() {
    if (TrashCollector* previous = scene().services().Replace(*this)) scene().Destroy(previous);
    objects_.clear();
}

void TrashCollector::OnDestroy() {
    scene().services().Remove(*this);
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
