#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace dg {

class GameObject;

// Gathers finished scene objects (destroyed modules, spent effects) under its own transform
// and destroys them all when the next stage starts.
class TrashCollector : public Component {
    DG_COMPONENT(TrashCollector)
public:
    void Awake() override;
    void OnDestroy() override;

    // Re-parents the object under the collector, keeping its world placement.
    void Add(GameObject& object);
    // Destroys every listed object that still exists, in hand-over order; empties the list.
    void Clean();

    const std::vector<Ref<GameObject>>& Objects() const { return objects_; }

private:
    std::vector<Ref<GameObject>> objects_;
};

}  // namespace dg
