#include "progression/placement_focus.h"

#include <gtest/gtest.h>

#include <vector>

namespace dg {
namespace {

// The cells around a one-module craft at the origin, and a level marker on the module itself.
const std::vector<Vector3> CELLS = {{0, 0, 2}, {2, 0, 0}, {0, 0, -2}, {-2, 0, 0}, {0, 1, 0}};

TEST(PlacementFocus, StepsToTheNearestTargetThatWay) {
    struct Case {
        int from;
        Vector3 direction;
        int expected;
    };
    const Case cases[] = {
        {-1, Vector3::Right(), 1},   // nothing focused: from the craft's centre
        {4, Vector3::Forward(), 0},  // from the marker, ahead
        {0, Vector3::Back(), 4},     // the marker is nearer than the far cell behind
        {0, Vector3::Right(), 1},    // the cell to the right and behind still lies rightward
        {1, Vector3::Right(), -1},   // nothing farther right: the caller keeps the focus
        {3, Vector3::Right(), 4},    // straight across beats the cells off to the side
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StepPlacementFocus(CELLS, c.from, Vector3::Zero(), c.direction), c.expected)
            << "from " << c.from << " toward " << c.direction.x << "," << c.direction.z;
    }
}

TEST(PlacementFocus, NoTargetsGiveNone) {
    EXPECT_EQ(StepPlacementFocus({}, -1, Vector3::Zero(), Vector3::Forward()), -1);
    // Nothing focused (or a stale index) and nothing that way: the nearest, so a key always
    // shows a focus.
    EXPECT_EQ(StepPlacementFocus(CELLS, 9, Vector3{0, 0, 5}, Vector3::Forward()), 0);
}

}  // namespace
}  // namespace dg
