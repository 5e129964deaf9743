#include "platform/jobs/transform_access_array.h"

#include "platform/jobs/parallel_for.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace dg::detail {

// One scene is active at a time, so the first live transform names it.
void NoteTransformsMoved(const TransformAccessArray& transforms) {
    for (int i = 0; i < transforms.Length(); ++i) {
        if (Transform* t = transforms[i]) {
            t->gameObject().scene().NotePosesChanged();
            return;
        }
    }
}

}  // namespace dg::detail
