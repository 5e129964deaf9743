/*
 * Works out the loop that a group of objects follows around the craft and moves them along it.
 * CalculateMoving stores the objects and speed, stops the running routine and schedules BuildPath.
 * BuildPath collects and thins the markers, takes their ConvexHull, orders it with PointLess,
 * measures it and starts BezierMoving, which asks GetPoint for the objects' places. Marker
 * positions are read live each frame, while the loop length and the spacing stay as measured at
 * the build.
 */
#include "weapons/around_move_controller.h"

#include <cmath>
#include <utility>

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "services/game_config.h"
#include "ship/base_module.h"
#include "ship/main_module.h"
#include "ship/module_border.h"
#include "ship/module_utils.h"

namespace dg {

void AroundMoveController::CalculateMoving(MainModule& mainModule,
                                           std::vector<Ref<Transform>> movingObjects,
                                           float rotateSpeed, bool clockwise) {
    movingObjects_ = std::move(movingObjects);
    rotateSpeed_ = rotateSpeed;
    StopRoutine(moving_);
    moving_ = {};
    // Each call takes a new number and its callback compares it. Two calls within the delay get 1
    // and 2; the first callback finds 2 and does nothing.
    const uint64_t call = ++generation_;
    scene().delays().After(REBUILD_DELAY_MS,
                           [self = Ref<AroundMoveController>(this),
                            main = Ref<MainModule>(&mainModule), call, clockwise] {
                               AroundMoveController* controller = self.get();
                               if (!controller || !main || controller->generation_ != call) return;
                               controller->BuildPath(*main, clockwise);
                           });
}

void AroundMoveController::BuildPath(MainModule& mainModule, bool clockwise) {
    modules_.clear();
    std::vector<Transform*> candidates;
    for (BaseModule* module : ModuleUtils::GetEdgeModules(mainModule.Modules())) {
        if (!module) continue;
        modules_.emplace_back(module);
        for (ModuleBorder* border : module->gameObject().GetComponentsInChildren<ModuleBorder>()) {
            // The marker is the border's first child; a border without children adds no point.
            if (border->transform().ChildCount() > 0)
                candidates.push_back(border->transform().GetChild(0));
        }
    }
    borderTransforms_.clear();
    offsets_.clear();
    maxLength_ = 0.0f;

    // Pairs are marked first and dropped afterwards, so the outcome does not depend on their
    // order. Of three markers in a row 0.5 apart, the middle one pairs with both ends and all
    // three go.
    std::vector<bool> marked(candidates.size(), false);
    for (size_t i = 0; i < candidates.size(); ++i) {
        for (size_t j = i + 1; j < candidates.size(); ++j) {
            const float d = Vector3::Distance(candidates[i]->Position(), candidates[j]->Position());
            if (d > PRUNE_MIN && d < PRUNE_MAX) marked[i] = marked[j] = true;
        }
    }
    // Filled in step, so one hull index picks both the transform and its position.
    std::vector<Transform*> kept;
    std::vector<Vector3> positions;
    for (size_t i = 0; i < candidates.size(); ++i) {
        if (marked[i]) continue;
        kept.push_back(candidates[i]);
        positions.push_back(candidates[i]->Position());
    }
    const std::vector<int> hullIndices = ConvexHull(positions);
    if (hullIndices.empty()) return;  // no path: the objects stay where they stopped

    std::vector<Transform*> hull;
    Vector3 center{};
    for (int index : hullIndices) {
        hull.push_back(kept[static_cast<size_t>(index)]);
        center.x += positions[static_cast<size_t>(index)].x;
        center.z += positions[static_cast<size_t>(index)].z;
    }
    const float count = static_cast<float>(hull.size());
    center = {center.x / count, 0.0f, center.z / count};
    // An exchange sort by angle around the hull's average point. PointLess puts the earlier point
    // of a clockwise turn first, so the flag decides whether the order is kept or reversed, and
    // with it the direction of travel.
    for (size_t i = 0; i < hull.size(); ++i) {
        for (size_t j = i + 1; j < hull.size(); ++j) {
            const bool less = PointLess(hull[i]->Position(), hull[j]->Position(), center);
            if (clockwise ? !less : less) std::swap(hull[i], hull[j]);
        }
    }
    for (size_t i = 0; i < hull.size(); ++i) {
        borderTransforms_.emplace_back(hull[i]);
        // The modulo adds the closing side from the last point back to the first.
        maxLength_ +=
            Vector3::Distance(hull[i]->Position(), hull[(i + 1) % hull.size()]->Position());
    }
    const float m = static_cast<float>(movingObjects_.size());
    // Three objects on a loop of length 12 start at 0, 4 and 8. With no objects the loop body
    // never runs, so nothing is divided by zero.
    for (size_t i = 0; i < movingObjects_.size(); ++i)
        offsets_.push_back(static_cast<float>(i) * maxLength_ / m);
    moving_ = StartRoutine(BezierMoving(maxLength_, offsets_));
}

Routine AroundMoveController::BezierMoving(float maxLength, std::vector<float> offsets) {
    float dist = 0.0f;
    // The routine walks its own copy of the loop, with the first point repeated so that the last
    // side closes it.
    std::vector<Ref<Transform>> points = borderTransforms_;
    if (!points.empty()) points.push_back(points.front());
    while (true) {
        // During a pause the distance stands still, so the objects go on from where they were.
        if (!GameConfig::Pause(engine())) {
            dist += time().deltaTime * rotateSpeed_;
            // The objects' places repeat with the loop; keeping the distance within one lap
            // keeps its float precise however long the run.
            if (maxLength > 0.0f && dist > maxLength) dist = std::fmod(dist, maxLength);
            for (size_t i = 0; i < movingObjects_.size() && i < offsets.size(); ++i) {
                if (Transform* object = movingObjects_[i].get())
                    object->SetPosition(GetPoint(dist + offsets[i], maxLength, points));
            }
        }
        co_await NextFrame();
    }
}

Vector3 AroundMoveController::GetPoint(float dist, float maxLength,
                                       std::span<const Ref<Transform>> points) {
    const Transform* first = points.empty() ? nullptr : points.front().get();
    // A loop with no length (every point in one place) has nowhere to go round: subtracting
    // its length would never bring the distance down.
    if (!(maxLength > 0.0f)) return first ? first->Position() : Vector3::Zero();
    float d = dist;
    // A distance within one lap plus an offset can pass the loop's end: 10 + 8 on a loop of 12
    // becomes 6.
    if (d > maxLength) {
        d = std::fmod(d, maxLength);
        if (d == 0.0f) d = maxLength;  // as subtracting whole laps would leave it
    }
    // Adds up the sides until they pass d, then steps back from that side's end. On a square with
    // sides of 4, d = 6 falls on the second side, where the sum is 8, so the point lies 2 before
    // its end. A side with a missing end is skipped and adds no length.
    float sum = 0.0f;
    for (size_t k = 1; k < points.size(); ++k) {
        const Transform* a = points[k - 1].get();
        const Transform* b = points[k].get();
        if (!a || !b) continue;
        const Vector3 pa = a->Position(), pb = b->Position();
        const Vector3 ab = pa - pb;
        sum += ab.Magnitude();
        if (d < sum) return pb + ab.Normalized() * (sum - d);
    }
    return Vector3::Zero();
}

// The sign of the cross product gives the turn, with x to the right and z up. From (0,0) over
// (0,2) to (2,2) it is 4, clockwise; the same corner with sides of 0.5 gives 0.25 and counts as
// collinear.
int AroundMoveController::Orientation(Vector3 p, Vector3 q, Vector3 r) {
    const float v = (q.z - p.z) * (r.x - q.x) - (q.x - p.x) * (r.z - q.z);
    // Truncated toward zero: anything below 1 in size is collinear (NaN too).
    if (v >= 1.0f) return 1;
    if (v <= -1.0f) return 2;
    return 0;
}

std::vector<int> AroundMoveController::ConvexHull(std::span<const Vector3> points) {
    const int n = static_cast<int>(points.size());
    std::vector<int> hull;
    if (n < 3) return hull;
    // The leftmost point is always on the hull, so the walk can start there; among equals the
    // lowest index wins.
    int l = 0;
    for (int i = 1; i < n; ++i) {
        if (points[static_cast<size_t>(i)].x < points[static_cast<size_t>(l)].x) l = i;
    }
    std::vector<bool> taken(static_cast<size_t>(n), false);
    int p = l;
    do {
        hull.push_back(p);
        taken[static_cast<size_t>(p)] = true;
        // Any starting candidate other than p will do. A point lying to the right of the line from
        // p to q replaces q, so the walk runs counter-clockwise around the outside. The point p
        // itself gives 0 and is never chosen.
        int q = (p + 1) % n;
        for (int i = 0; i < n; ++i) {
            if (Orientation(points[static_cast<size_t>(p)], points[static_cast<size_t>(i)],
                            points[static_cast<size_t>(q)]) == 2)
                q = i;
        }
        p = q;
        // Collinear markers and cross products truncated to 0 can lead the walk into a cycle
        // that never comes back to its start: a point met again ends it.
    } while (p != l && !taken[static_cast<size_t>(p)]);
    return hull;
}

// Points to the right of the centre, or level with it in x, come before those to the left; within
// a half the cross product decides. With the centre at the origin, (0,1) against (1,0) gives -1,
// so (0,1) comes first.
bool AroundMoveController::PointLess(Vector3 a, Vector3 b, Vector3 center) {
    const float ax = a.x - center.x, bx = b.x - center.x;
    const float az = a.z - center.z, bz = b.z - center.z;
    if (ax >= 0.0f && bx < 0.0f) return true;
    if (ax < 0.0f && bx >= 0.0f) return false;
    if (ax == 0.0f && bx == 0.0f) {
        if (az >= 0.0f || bz >= 0.0f) return a.z > b.z;
        return b.z > a.z;
    }
    const float det = ax * bz - bx * az;
    if (det < 0.0f) return true;
    if (det > 0.0f) return false;
    // Both points lie in the same direction, so the farther one goes first.
    return ax * ax + az * az > bx * bx + bz * bz;
}

}  // namespace dg
