/*
 * Forwards a component's requests to its scene, reached through the owning game object, so these
 * calls need a component that is already attached.
 */
#include "platform/scene/component.h"

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace dg {

Engine& Component::engine() const {
    return gameObject_->scene().engine();
}
const Time& Component::time() const {
    return gameObject_->scene().time();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before Awake, or under an inactive object, only the flag changes and the scene is not told.
    if (!awoken_ || !gameObject_->ActiveInHierarchy()) return;
    if (enabled) {
        scene().EnableComponent(*this);
    } else {
        scene().DisableComponent(*this);
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // Enabled() is not tested, so a disabled component on an active object can still start
    // routines.
    if (!gameObject_->ActiveInHierarchy() || !IsAlive()) return {};
    return scene().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    scene().routines().Stop(handle);
}

void Component::StopAllRoutines() {
    scene().routines().StopAll(this);
}

bool Component::IsRunning(RoutineHandle handle) const {
    return scene().routines().IsRunning(handle);
}

}  // namespace dg
