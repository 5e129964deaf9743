// Whole crafts in a headless scene with real physics contacts and motion tasks.
#include <gtest/gtest.h>

#include "craft_fixture.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "ship/module_utils.h"
#include "ship/saved_main_module.h"

namespace dg::test {
namespace {

using State = BaseModule::ModuleState;

// The craft closes at 3 units a second on a module that starts 9 units away, moving towards it at
// 2 before drag slows it. The 0.3 offset in z shows that the module ends exactly in its cell, not
// where it touched.
TEST(ShipScenario, AFreeModuleDriftingIntoAMovingCraftAttachesAndGlidesIntoItsCell) {
    CraftWorld world;
    MainModule& craft = world.Craft({0, 0, 0});
    CargoModule& drifter = world.Module({9, 0, 0.3f});
    drifter.SetState(State::Free);
    // Entering Free creates the body and gives it a drift of its own, so the velocity must be set
    // afterwards to steer the module at the craft.
    drifter.GetComponent<Rigidbody>()->velocity = {-2, 0, 0};

    std::vector<std::string> events;
    // Both handlers append to one list, which lets the loop stop once the glide has ended and
    // proves that the connection is reported before the arrival. The 240 frames, 4 seconds, bound
    // the wait.
    craft.OnModuleConnected.Add(
        [&](BaseModule*, Side s) { events.push_back("connected " + std::to_string(int(s))); });
    craft.OnConnectAnimEnd.Add([&](BaseModule*) { events.push_back("arrived"); });

    // The craft moves by its transform, as the controller does.
    for (int frame = 0; frame < 240 && events.size() < 2; ++frame) {
        craft.transform().Translate({3.0f * CraftWorld::FRAME, 0, 0});
        world.Frame();
    }
    ASSERT_EQ(events, (std::vector<std::string>{"connected 0", "arrived"}));
    EXPECT_EQ(drifter.State(), State::Connected);
    EXPECT_EQ(drifter.transform().Parent(), craft.body);
    EXPECT_EQ(drifter.transform().LocalPosition(), Vector3(2, 0, 0));
    EXPECT_EQ(drifter.GetComponent<Rigidbody>(), nullptr);
    EXPECT_FALSE(drifter.GetComponent<SphereCollider>()->Enabled());
    EXPECT_TRUE(drifter.triggerCollider->Enabled());
    // The core holds index 0, so the newcomer is the second record. Its x of 2 is an offset in
    // units, as neighbouring cells lie 2 apart.
    ASSERT_EQ(craft.Modules().size(), 2u);
    EXPECT_EQ(craft.Modules()[1].x, 2);

    // The attached module now rides along with the craft.
    const Vector3 before = drifter.transform().Position();
    craft.transform().Translate({1, 0, 0});
    EXPECT_EQ(drifter.transform().Position(), before + Vector3(1, 0, 0));

    // A second free module touching the new module's trigger (not the core's) is taken too.
    CargoModule& second = world.Module(drifter.transform().Position() + Vector3(2.5f, 0, 0));
    second.SetState(State::Free);
    second.GetComponent<Rigidbody>()->velocity = {-1, 0, 0};
    for (int frame = 0; frame < 240 && second.State() == State::Free; ++frame)
        world.Frame();
    // The loop above ends on connection, when the glide is still to come; another second lets it
    // reach x = 2 + 2 = 4.
    world.Frames(60);
    EXPECT_EQ(second.State(), State::Connected);
    EXPECT_EQ(craft.Modules().back().x, 4);
    EXPECT_EQ(second.transform().LocalPosition(), Vector3(4, 0, 0));
}

TEST(ShipScenario, ALostLinkReleasesAChainThatDriftsOffAndAnotherCraftPicksUp) {
    CraftWorld world;
    Scene& s = world.scene();
    // Built without world.Craft(), which would flush the starts at once. The three modules must
    // already sit under Body when the craft starts, so that it counts them with the core as 4.
    MainModule& first = ModuleBuilder::BuildCraft(s, "First", {});
    first.gameObject().AddComponent<SavedMainModule>();
    Transform* body = first.transform().Find("Body");
    CargoModule& link = world.Cell(2, 0, 0, DefaultSides(), body);
    CargoModule& chainA = world.Cell(4, 0, 0, DefaultSides(), body);
    CargoModule& chainB = world.Cell(6, 0, 0, DefaultSides(), body);
    MainModule& second = ModuleBuilder::BuildCraft(s, "Second", {6, 0, 12});
    s.FlushStarts();
    ASSERT_EQ(first.Modules().size(), 4u);

    std::vector<BaseModule*> released;
    first.OnModuleDisconnected.Add([&](BaseModule* m) { released.push_back(m); });
    link.DecreaseHealth(1000);
    // The chain hangs on the core through the link alone, so losing the link frees all three. The
    // modules beyond it are reported first and the destroyed link last.
    ASSERT_EQ(released, (std::vector<BaseModule*>{&chainA, &chainB, &link}));
    // The first craft sails on westward and leaves the loose modules behind.
    auto sailOn = [&] { first.transform().Translate({-5.0f * CraftWorld::FRAME, 0, 0}); };
    const Vector3 startA = chainA.transform().Position();
    for (int i = 0; i < 30; ++i) {
        sailOn();
        world.Frame();
    }
    EXPECT_GT(Vector3::Distance(chainA.transform().Position(), startA), 0.1f);  // drifting
    EXPECT_EQ(first.Modules().size(), 1u);

    // The second craft steers toward the loose module until it has it.
    std::vector<BaseModule*> taken;
    second.OnModuleConnected.Add([&](BaseModule* m, Side) { taken.push_back(m); });
    // The aim is renewed in each frame because the target drifts. At 6 units a second the craft
    // outruns a free module, whose starting drift is at most 4.
    for (int frame = 0; frame < 600 && taken.empty(); ++frame) {
        const Vector3 to = chainB.transform().Position() - second.transform().Position();
        second.transform().Translate(to.Normalized() * (6.0f * CraftWorld::FRAME));
        sailOn();
        world.Frame();
    }
    // Stops the test here if nothing was caught, since front() on an empty vector is undefined.
    ASSERT_FALSE(taken.empty());
    EXPECT_EQ(taken.front(), &chainB);
    EXPECT_EQ(first.Modules().size(), 1u);
    world.Frames(60);
    BaseModule* picked = taken.front();
    EXPECT_EQ(picked->State(), State::Connected);
    EXPECT_EQ(picked->transform().Parent(), second.body);
    // Comparing addresses shows that the module now shares its new craft's stats object and does
    // not hold a copy.
    EXPECT_EQ(&picked->Stats(), &second.Stats());
    EXPECT_EQ(picked->GetComponent<Rigidbody>(), nullptr);
    // The cell depends on the angle of approach, so the expected position is taken from the
    // craft's record and not written down.
    const ShipModule record = ModuleUtils::GetShipModule(picked, second.Modules());
    EXPECT_EQ(picked->transform().LocalPosition(), Vector3(float(record.x), 0, float(record.z)));
    // Losing it now is reported by its new craft only.
    std::vector<BaseModule*> lost;
    second.OnModuleDisconnected.Add([&](BaseModule* m) { lost.push_back(m); });
    released.clear();
    picked->DecreaseHealth(1000);
    EXPECT_TRUE(released.empty());
    // The destroyed module is reported last, after others that hung on it, so back() holds even if
    // the craft had gathered more.
    EXPECT_EQ(lost.back(), picked);
}

}  // namespace
}  // namespace dg::test
