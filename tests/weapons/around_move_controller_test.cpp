// The orbit path: the outline of a craft's edge modules, walked at constant speed.

#include "weapons/around_move_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../ship/craft_fixture.h"
#include "content/module_prefabs.h"
#include "ship/module_border_system.h"
#include "ship/saved_main_module.h"

namespace dg::test {
namespace {

// Adds no behaviour of its own, so the tests exercise the base class as it stands.
class PathController : public AroundMoveController {
    DG_COMPONENT(PathController)
};

// Markers 2 units out on neighbouring sides of one module are 2 x SQRT2 apart, which is where the
// expected lengths get their diagonal parts.
const float SQRT2 = std::sqrt(2.0f);

// Where `p` lies along the closed loop through `loop`, measured from its first point.
float ArcPosition(Vector3 p, const std::vector<Vector3>& loop) {
    // Sums the lengths of the segments already passed. On a 4 by 4 square walked from (0, 0)
    // through (4, 0), the point (4, 1) misses the first side by 1 unit, then matches the second at
    // t = 0.25, giving 4 + 1 = 5.
    float along = 0.0f;
    for (size_t k = 0; k < loop.size(); ++k) {
        const Vector3 a = loop[k], b = loop[(k + 1) % loop.size()];
        const float length = Vector3::Distance(a, b);
        // The projection of p on the segment as a share of its length. On a segment of no length
        // this is 0 / 0, and the NaN fails the range test, so the segment is passed over.
        const float t = Vector3::Dot(p - a, b - a) / (length * length);
        if (t >= -1e-3f && t <= 1.001f && Vector3::Distance(a + (b - a) * t, p) < 1e-2f)
            return along + t * length;
        along += length;
    }
    // Records a failure without stopping the test, so callers go on with -1.
    ADD_FAILURE() << "the point is not on the loop";
    return -1.0f;
}

// Holds one craft and the objects that orbit it. Craft must run before Move, which dereferences
// core. The references are declared after the world, so they are destroyed before it.
struct OrbitWorld {
    CraftWorld world;
    std::vector<Ref<Transform>> objects;

    // A core at the origin with modules in the given cells (units), each with its border
    // pieces, the border system and a path controller; the borders settled.
    PathController& Craft(std::vector<Vector3> cells) {
        Scene& s = world.scene();
        s.BeginBuild();
        MainModule& main = ModuleBuilder::BuildCraft(s, "Craft", {});
        ModulePrefabs::AddFeedback(s, main.gameObject());
        // A lone core gets no saved-module component; only a craft with extra cells does.
        if (!cells.empty()) main.gameObject().AddComponent<SavedMainModule>();
        for (Vector3 c : cells) {
            CargoModule& m = world.Cell(int(c.x), 0, int(c.z), DefaultSides());
            m.transform().SetParent(main.transform().Find("Body"), false);
            ModulePrefabs::AddFeedback(s, m.gameObject());
            m.GetComponent<BoxCollider>()->SetEnabled(true);
        }
        main.gameObject().AddComponent<ModuleBorderSystem>().mask = ~0;
        PathController& path = main.gameObject().AddComponent<PathController>();
        s.EndBuild();
        s.FlushStarts();
        world.Frames(12);
        core = &main;
        return path;
    }
    void Move(PathController& path, int count, float speed, bool clockwise) {
        // Emptied first, so that after a second call Gaps measures only the newest guards.
        objects.clear();
        for (int i = 0; i < count; ++i)
            objects.emplace_back(&world.scene().CreateObject("Guard").transform());
        // This only starts the wait: the outline is still empty 20 frames later and the objects
        // are moving by frame 35.
        path.CalculateMoving(*core, objects, speed, clockwise);
    }
    static std::vector<Vector3> Loop(const PathController& path) {
        std::vector<Vector3> loop;
        for (const Ref<Transform>& t : path.BorderTransforms())
            loop.push_back(t->Position());
        return loop;
    }
    // The gaps along the loop from each object to the next, in object order.
    std::vector<float> Gaps(const PathController& path) {
        const std::vector<Vector3> loop = Loop(path);
        std::vector<float> gaps;
        for (size_t i = 0; i < objects.size(); ++i) {
            const float a = ArcPosition(objects[i]->Position(), loop);
            const float b = ArcPosition(objects[(i + 1) % objects.size()]->Position(), loop);
            // Adding two lengths keeps the dividend positive, since fmod keeps its sign. On a loop
            // of 12, from 10 to 2 gives 2 - 10 + 24 = 16, which leaves a gap of 4 across the start
            // point.
            gaps.push_back(std::fmod(b - a + 2.0f * path.MaxLength(), path.MaxLength()));
        }
        return gaps;
    }

    MainModule* core = nullptr;
};

TEST(OrbitPath, OutlinesEndWithTheRightLengthAndKeepTheObjectsEvenlySpaced) {
    struct Case {
        const char* name;
        std::vector<Vector3> cells;
        float length;  // markers sit 2 units out from their module's centre
    };
    // The lone core is a diamond with four sides of 2 x SQRT2. The L cuts straight across its
    // inner corner with a 4 x SQRT2 side, adds three short diagonals and two straight sides of 2.
    // The line has four short diagonals and two straight sides of 4.
    const Case cases[] = {
        {"lone core", {}, 8.0f * SQRT2},
        {"L", {{2, 0, 0}, {0, 0, 2}}, 10.0f * SQRT2 + 4.0f},
        {"straight line", {{2, 0, 0}, {4, 0, 0}}, 8.0f * SQRT2 + 8.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrbitWorld w;
        auto& world = w.world;
        auto& objects = w.objects;
        PathController& path = w.Craft(c.cells);
        w.Move(path, 3, 4.0f, true);
        world.Frames(20);
        EXPECT_TRUE(path.BorderTransforms().empty());  // still waiting
        world.Frames(15);
        ASSERT_TRUE(path.Moving());
        EXPECT_NEAR(path.MaxLength(), c.length, 1e-3f);
        const float third = path.MaxLength() / 3.0f;
        EXPECT_EQ(path.Offsets(), (std::vector<float>{0.0f, third, 2.0f * third}));
        const Vector3 start = objects[0]->Position();
        // Checked at three moments 37 frames apart, so the spacing must hold while the objects
        // pass corners, not just where they were placed.
        for (int step = 0; step < 3; ++step) {
            for (float gap : w.Gaps(path))
                EXPECT_NEAR(gap, third, 2e-2f);
            world.Frames(37);
        }
        EXPECT_GT(Vector3::Distance(objects[0]->Position(), start), 1.0f);  // they travel
    }
}

TEST(OrbitPath, TravelsClockwiseFromTheFrontOrTheOtherWay) {
    for (bool clockwise : {true, false}) {
        OrbitWorld w;
        PathController& path = w.Craft({});
        w.Move(path, 1, 1.0f, clockwise);
        w.world.Frames(35);
        std::string order;
        // Each marker is 2 units out on one axis and near 0 on the other, so a threshold of 1
        // picks exactly one name. The other direction is the whole list reversed, which puts the
        // front marker last.
        for (Vector3 p : OrbitWorld::Loop(path))
            order += p.z > 1 ? "+z " : p.x > 1 ? "+x " : p.z < -1 ? "-z " : "-x ";
        EXPECT_EQ(order, clockwise ? "+z +x -z -x " : "-x -z +x +z ");
    }
}

TEST(OrbitPath, ANewerCallReplacesOneStillWaitingAndPausingHoldsTheObjects) {
    OrbitWorld w;
    auto& world = w.world;
    auto& objects = w.objects;
    PathController& path = w.Craft({});
    w.Move(path, 2, 3.0f, true);
    world.Frames(15);
    // Frame 35 counted from the first call is only 20 frames after this one. Still not moving
    // there shows that the wait began again, and the four offsets later show whose objects were
    // used.
    w.Move(path, 4, 3.0f, true);  // the first rebuild never runs
    world.Frames(20);
    EXPECT_FALSE(path.Moving());
    world.Frames(15);
    ASSERT_TRUE(path.Moving());
    EXPECT_EQ(path.Offsets().size(), 4u);

    const Vector3 at = objects[0]->Position();
    GameConfig::SetPause(world.engine, true);
    world.Frames(30);
    EXPECT_EQ(objects[0]->Position(), at);
    GameConfig::SetPause(world.engine, false);
    world.Frames(2);
    EXPECT_NE(objects[0]->Position(), at);
}

// The hull is returned as indices into the input. An inner point is left out, points on one line
// are all kept, and fewer than three points give an empty result. For awkward inputs only the size
// is checked; the square also has its order fixed.
TEST(OrbitPath, TheHullWalkEndsOnCollinearAndDuplicatePoints) {
    using Points = std::vector<Vector3>;
    struct Case {
        const char* name;
        Points points;
        size_t size;
    };
    const Case cases[] = {
        {"square", {{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}, {2, 0, 2}}, 4},
        {"all on one line", {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {6, 0, 0}}, 4},
        {"too small to tell apart", {{0, 0, 0}, {0.5f, 0, 0}, {0.5f, 0, 0.5f}}, 3},
        // A duplicate of the start point sends the plain walk round 1, 0, 4, 5 for ever.
        {"duplicate start",
         {{1, 0, -0.5f},
          {1.5f, 0, -1},
          {-0.5f, 0, -1},
          {1, 0, -0.5f},
          {0.5f, 0, 0.5f},
          {-0.5f, 0, -1}},
         5},
        {"two points", {{0, 0, 0}, {3, 0, 0}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AroundMoveController::ConvexHull(c.points).size(), c.size);
    }
    EXPECT_EQ(AroundMoveController::ConvexHull(cases[0].points), (std::vector<int>{0, 1, 2, 3}));
}

TEST(OrbitPath, PointsAlongTheLoopWrapAndALoopWithNoLengthDoesNotSpin) {
    CraftWorld world;
    std::vector<Ref<Transform>> square;
    // The first marker is repeated at the end, so the list contains the closing side and its full
    // length is 12.
    for (Vector3 p : {Vector3{0, 0, 0}, Vector3{0, 0, 3}, Vector3{3, 0, 3}, Vector3{3, 0, 0},
                      Vector3{0, 0, 0}}) {
        Transform& t = world.scene().CreateObject("Marker").transform();
        t.SetPosition(p);
        square.emplace_back(&t);
    }
    // 3 of the 4 units use up the first side and the last one goes along the second, giving (1, 0,
    // 3). A thousand extra rounds must land on the same point.
    EXPECT_EQ(AroundMoveController::GetPoint(4.0f, 12.0f, square), Vector3(1, 0, 3));
    EXPECT_EQ(AroundMoveController::GetPoint(4.0f + 12.0f * 1000.0f, 12.0f, square),
              Vector3(1, 0, 3));
    // The stated length of 16 is more than the real 12, so 13 is not wrapped and runs off the end
    // of the list, which gives zero.
    EXPECT_EQ(AroundMoveController::GetPoint(13.0f, 16.0f, square), Vector3::Zero());  // shorter

    // With a length of 0 there is nothing to wrap by, so the shared position must come back
    // instead of an endless reduction.
    std::vector<Ref<Transform>> onePlace(3, square[2]);
    EXPECT_EQ(AroundMoveController::GetPoint(5.0f, 0.0f, onePlace), Vector3(3, 0, 3));
}

}  // namespace
}  // namespace dg::test
