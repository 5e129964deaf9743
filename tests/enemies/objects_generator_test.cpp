/*
 * Checks how the objects generator picks templates by weight, reports a pass through its events,
 * resizes its box and scales its count, and places copies around the player's craft. Most tests
 * build a bare generator and set its fields by hand, while the pass test uses the one AddMovement
 * wires up. Listeners have to be added before Generate, since the copies and the end of the pass
 * are reported during that call.
 */
#include <gtest/gtest.h>

#include "content/craft_prefabs.h"
#include "content/module_prefabs.h"
#include "enemies/enemy_scene.h"
#include "ship/main_module.h"

namespace dg {
namespace {

using Generator = test::EnemyScene;

TEST_F(Generator, WeightedPickFollowsTheWeights) {
    ObjectsGenerator& g = scene().CreateObject("G").AddComponent<ObjectsGenerator>();
    const Prefab* a = prefabs.FindMob("MobCrab");
    const Prefab* b = prefabs.FindMob("MobRay");
    // The seed takes effect when a pass starts, which is why an empty pass runs before the picks.
    // It makes the 2000 draws repeatable.
    g.SeedNextPass(42);
    g.countObjects = 0;
    g.GenerateByIndex(false, 0);  // nothing to copy; the pick below uses the seeded generator
    int firsts = 0;
    for (int i = 0; i < 2000; ++i)
        firsts += g.GetWeightedObject({{a, 1}, {b, 1}}) == a;
    // Equal weights should give about 1000 each. The spread of 2000 even draws is about 22, so a
    // margin of 100 is wide.
    EXPECT_NEAR(firsts, 1000, 100);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(g.GetWeightedObject({{a, 0}, {b, 5}}), b);
    EXPECT_EQ(g.GetWeightedObject({}), nullptr);
    // A list whose weights add up to zero yields null, just as an empty list does.
    EXPECT_EQ(g.GetWeightedObject({{a, 0}}), nullptr);
}

TEST_F(Generator, PassReportsEachCopyThenTheEndAndSkipsWhenInactive) {
    AddMovement(4);
    std::vector<GameObject*> created;
    int finished = 0;
    generator->OnObjectCreated.Add([&](GameObject& go) { created.push_back(&go); });
    generator->OnFinished.Add([&] {
        ++finished;
        // Runs inside the end event, so it proves that all four copies were reported before it.
        EXPECT_EQ(created.size(), 4u);
    });
    generator->gameObject().SetActive(false);
    generator->Generate(false);
    EXPECT_TRUE(created.empty());
    // A skipped pass sends no end event either, so a listener can't take it for a finished one.
    EXPECT_EQ(finished, 0);

    generator->gameObject().SetActive(true);
    generator->Generate(false);
    ASSERT_EQ(created.size(), 4u);
    EXPECT_EQ(finished, 1);
    for (size_t i = 0; i < created.size(); ++i)
        EXPECT_EQ(generator->transform().GetChild(static_cast<int>(i)), &created[i]->transform());

    generator->Clean();
    // The children are counted only after a frame has run, so Clean need not remove them within
    // the call.
    Frames(1);
    EXPECT_EQ(generator->transform().ChildCount(), 0);
}

TEST_F(Generator, SizeAndCountOperations) {
    ObjectsGenerator& g = scene().CreateObject("G").AddComponent<ObjectsGenerator>();
    Transform& points = scene().CreateObject("Points").transform();
    Transform& start = scene().CreateObject("Start", &points).transform();
    Transform& end = scene().CreateObject("End", &points).transform();
    start.SetLocalPosition({0, 2, 0});
    g.startPoint = &start;
    g.endPoint = &end;
    g.pointsParent = &points;

    // Both sizes fit half the size less 4: 20 / 2 - 4 = 6 here, and 8 / 2 - 4 = 0 below, where the
    // box shrinks to a point. The start keeps its height of 2, and the end, created at 0, comes
    // out at 2 as well.
    g.UpdateSize(20);
    EXPECT_EQ(start.LocalPosition(), (Vector3{-6, 2, -6}));
    EXPECT_EQ(end.LocalPosition(), (Vector3{6, 2, 6}));
    for (int i = 0; i < 50; ++i) {
        const Vector3 p = g.GetRandomPosition();
        EXPECT_TRUE(p.x >= -6 && p.x <= 6 && p.z >= -6 && p.z <= 6 && p.y == 2)
            << p.x << " " << p.z;
    }
    g.UpdateSize(8);
    EXPECT_EQ(start.LocalPosition(), (Vector3{0, 2, 0}));
    g.UpdateSizeByMultiplier(3);
    EXPECT_EQ(points.LocalScale(), (Vector3{3, 3, 3}));

    g.countObjects = 10;
    Frames(1);  // the count is captured when the scene starts
    g.UpdateCountByMultiplier(1.5f);
    EXPECT_EQ(g.countObjects, 15);
    // The multiplier applies to the captured count of 10, not to the current one, so repeating it
    // gives 15 again instead of growing to 22.
    g.UpdateCountByMultiplier(1.5f);
    EXPECT_EQ(g.countObjects, 15);
}

// Placed mode keeps its copies clear of the player's craft, wherever the craft is: here it sits
// inside the box, far from the origin.
TEST_F(Generator, PlacedModeKeepsOutOfTheCraftsReach) {
    const ModulePrefabs modules;
    const Prefab& cargo = modules.Get(ModuleKind::Cargo);
    const Vector3 at{40.0f, 0.0f, 0.0f};
    PlayerCraft player =
        BuildPlayerCraft(scene(), test::ShippedBalance(), at,
                         {{&cargo, -2, 0}, {&cargo, -1, 0}, {&cargo, 1, 0}, {&cargo, 2, 0}});
    Frames(2);
    // The keep-out distance is read from the craft's grid, so the grid is updated first, once the
    // craft has had its frames to start.
    player.main->UpdateGrid();
    const float keepOut = player.main->GetMaxDimension();
    ASSERT_GE(keepOut, 8.0f);

    ObjectsGenerator& g = scene().CreateObject("G").AddComponent<ObjectsGenerator>();
    Transform& start = scene().CreateObject("Start").transform();
    Transform& end = scene().CreateObject("End").transform();
    start.SetPosition(at + Vector3{-12.0f, 0.0f, -12.0f});
    end.SetPosition(at + Vector3{12.0f, 0.0f, 12.0f});
    g.startPoint = &start;
    g.endPoint = &end;
    g.parent = &g.transform();
    g.objectsToSpawn = {{&prefabs.PopupTextTemplate(), 1}};
    g.countObjects = 300;
    std::vector<Vector3> placed;
    g.OnObjectCreated.Add([&](GameObject& go) { placed.push_back(go.transform().Position()); });
    g.Generate(true);
    ASSERT_EQ(placed.size(), 300u);
    float nearest = 1e9f;
    for (const Vector3& p : placed)
        nearest = std::min(nearest, Vector3::Distance(p, at));
    // With 300 copies some should land close to the limit, so the nearest one tests both sides:
    // none inside the craft's reach, and no needlessly wide gap around it.
    EXPECT_GE(nearest, keepOut);
    EXPECT_LT(nearest, keepOut + 2.0f);  // right up to the edge: the box is not the limit
}

}  // namespace
}  // namespace dg
