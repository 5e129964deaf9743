#pragma once

#include <vector>

#include "platform/math/vector3.h"

namespace dg {

class Random;

// A spawn pattern: turns a request for `count` spawn points around a centre into world
// positions. Patterns are shared, stateless data assets; every call draws fresh numbers from
// the random source it is given (the scene's shared one in play).
class PatternBase {
public:
    virtual ~PatternBase() = default;
    // Replaces the contents of `points`: a spawner keeps one buffer at its peak size, so a
    // frame's spawns touch no heap.
    virtual void GetPoints(int count, Vector3 center, Random& random,
                           std::vector<Vector3>& points) const = 0;
    std::vector<Vector3> GetPoints(int count, Vector3 center, Random& random) const {
        std::vector<Vector3> points;
        GetPoints(count, center, random, points);
        return points;
    }
};

}  // namespace dg
