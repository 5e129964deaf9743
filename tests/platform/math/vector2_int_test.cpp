/*
 * Checks rounding, arithmetic and hashing of Vector2Int.
 */
#include "platform/math/vector2_int.h"

#include <gtest/gtest.h>

#include <unordered_set>

#include "platform/math/math_io.h"

namespace dg {
namespace {

TEST(Vector2IntTest, RoundsHalvesToEvenAndHashes) {
    EXPECT_EQ(Vector2Int::RoundToInt({0.5f, 1.5f}), (Vector2Int{0, 2}));
    EXPECT_EQ((Vector2Int{1, 2} + Vector2Int{3, -4}) * 2, (Vector2Int{8, -4}));
    // The third entry repeats the first and is dropped, while the swapped pair counts as a
    // different cell, leaving two.
    std::unordered_set<Vector2Int> cells{{1, 2}, {2, 1}, {1, 2}};
    EXPECT_EQ(cells.size(), 2u);
}

}  // namespace
}  // namespace dg
