#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/math/vector3.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/transform.h"

namespace dg {

class BaseModule;
class MainModule;

// Moves a set of objects (guards, aircraft) around the craft along the convex outline of its
// edge modules, evenly spaced, at a constant speed. The outline is the border markers of the
// edge modules, pruned, reduced to their hull and sorted around their centre; the markers are
// transforms, so the path moves and turns with the craft.
//
// Each CalculateMoving stops the objects at once and rebuilds the path 500 ms later. A later
// call cancels a rebuild that is still waiting: only the newest arrangement runs, so two
// routines never place the same objects.
class AroundMoveController : public Component {
public:
    static constexpr int64_t REBUILD_DELAY_MS = 500;
    // Markers this far apart (both bounds excluded) are both dropped: the inner corners where
    // two modules meet at a right angle.
    static constexpr float PRUNE_MIN = 0.3f;
    static constexpr float PRUNE_MAX = 1.0f;

    void CalculateMoving(MainModule& mainModule, std::vector<Ref<Transform>> movingObjects,
                         float rotateSpeed, bool clockwise);

    // The position at `dist` along the closed loop `points` (the first point repeated at the
    // end). The zero vector past the end of a loop measured shorter now than `maxLength`; a
    // loop of length 0 gives its first point.
    static Vector3 GetPoint(float dist, float maxLength, std::span<const Ref<Transform>> points);
    // Gift wrapping in the horizontal plane: the indices of the hull, from the leftmost point.
    // Empty for fewer than 3 points. Ends even where collinear points send the walk round a
    // cycle that misses its start.
    static std::vector<int> ConvexHull(std::span<const Vector3> points);
    // 0 collinear (a cross product below 1 in size counts as collinear), 1 clockwise, 2
    // counter-clockwise. Heights are ignored.
    static int Orientation(Vector3 p, Vector3 q, Vector3 r);
    // The angular order around `center` that the path is sorted by.
    static bool PointLess(Vector3 a, Vector3 b, Vector3 center);

    const std::vector<Ref<Transform>>& BorderTransforms() const { return borderTransforms_; }
    const std::vector<Ref<BaseModule>>& Modules() const { return modules_; }
    const std::vector<float>& Offsets() const { return offsets_; }
    float MaxLength() const { return maxLength_; }
    bool Moving() const { return IsRunning(moving_); }

private:
    void BuildPath(MainModule& mainModule, bool clockwise);
    Routine BezierMoving(float maxLength, std::vector<float> offsets);

    std::vector<Ref<Transform>> borderTransforms_;
    std::vector<Ref<BaseModule>> modules_;
    std::vector<Ref<Transform>> movingObjects_;
    std::vector<float> offsets_;
    float rotateSpeed_ = 0.0f;
    float maxLength_ = 0.0f;
    RoutineHandle moving_;
    uint64_t generation_ = 0;  // the newest call; a waiting rebuild of an older one is dropped
};

}  // namespace dg
