#include "platform/jobs/transform_access_array.h"

#include "platform/jobs/parallel_for.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_poses.h"

namespace dg::detail {

// One scene is active at a time, so the first live transform names it.
void NoteTransformsMoved(const TransformAccessArray& transforms) {
    for (int i = 0; i < transforms.Length(); ++i) {
        if (Transform* t = transforms[i]) {
            ScenePoses::NotePosesChanged(t->gameObject().scene());
            return;
        }
    }
}

}  // namespace dg::detail
