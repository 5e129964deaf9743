/*
 * Checks rounding, flooring and hashing of Vector3Int.
 */
#include "platform/math/vector3_int.h"

#include <gtest/gtest.h>

#include <unordered_set>

#include "platform/math/math_io.h"

namespace dg {
namespace {

TEST(Vector3IntTest, RoundsHalvesToEvenAndHashes) {
    EXPECT_EQ(Vector3Int::RoundToInt({2.5f, -2.5f, 3.5f}), (Vector3Int{2, -2, 4}));
    // Flooring goes down, so -0.5 gives -1 where a plain cast to int would give 0.
    EXPECT_EQ(Vector3Int::FloorToInt({-0.5f, 0.5f, 1.0f}), (Vector3Int{-1, 0, 1}));
    std::unordered_set<Vector3Int> cells{{1, 2, 3}, {3, 2, 1}, {1, 2, 3}};
    EXPECT_EQ(cells.size(), 2u);
}

}  // namespace
}  // namespace dg
