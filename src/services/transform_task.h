#pragma once

#include <memory>

#include "platform/scene/game_object.h"
#include "platform/scene/object.h"
#include "platform/time/routine.h"

namespace dg {

// The handle of one running motion: the transform it moves and the routine that moves it.
// Holds its transform through a reference that reads as none once the object is destroyed.
class TransformTask {
public:
    static std::shared_ptr<TransformTask> Create(Transform& transform) {
        auto task = std::make_shared<TransformTask>();
        task->object_ = &transform.gameObject();
        return task;
    }

    // Points a finished task at its next motion's transform.
    void Reuse(Transform& transform) {
        object_ = &transform.gameObject();
        routine = {};
    }

    // None once the moved object has been destroyed.
    Transform* MovingTransform() const { return object_ ? &object_->transform() : nullptr; }
    RoutineHandle routine{};

private:
    Ref<GameObject> object_;
};

}  // namespace dg
