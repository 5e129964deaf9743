#pragma once

// The scene's pose bookkeeping, for the engine layer only (the physics reads it, the job
// scheduler writes it); game code never includes this.

#include <cstdint>
#include <span>

#include "platform/scene/scene.h"

namespace dg::detail {

// What the physics reads to know which of its cached poses are stale. Every write through a
// Transform (pose, re-parenting, its object's layer) puts it on the scene's moved list, once
// until the list is taken. Writers that bypass the setters (job workers) call
// NotePosesChanged instead, which grows BulkPoseVersion: any pose may have changed. A list
// too long to be worth walking, or one naming a destroyed object, does the same.
struct ScenePoses {
    static uint64_t BulkPoseVersion(const Scene& scene) { return scene.bulkPoseVersion_; }
    static void NotePosesChanged(Scene& scene) { ++scene.bulkPoseVersion_; }
    static std::span<Transform* const> MovedTransforms(const Scene& scene) { return scene.moved_; }
    // Empties the moved list; the transforms on it are put on it again by their next write.
    static void ForgetMoved(Scene& scene) { scene.ForgetMoved(); }
};

}  // namespace dg::detail
