#pragma once

#include <gtest/gtest.h>

#include "platform/math/math_io.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace dg {
namespace {  // internal linkage: other test helpers may use the same names

inline testing::AssertionResult Near(Vector3 a, Vector3 b, float tol = 1e-5f) {
    if (Mathf::Abs(a.x - b.x) <= tol && Mathf::Abs(a.y - b.y) <= tol &&
        Mathf::Abs(a.z - b.z) <= tol)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << a << " vs " << b;
}

// Same rotation (q and -q count as the same).
inline testing::AssertionResult SameRotation(Quaternion a, Quaternion b, float tolDeg = 1e-2f) {
    const float angle = Quaternion::Angle(a, b);
    if (angle <= tolDeg) return testing::AssertionSuccess();
    return testing::AssertionFailure() << a << " vs " << b << " differ by " << angle << " deg";
}

}  // namespace
}  // namespace dg
