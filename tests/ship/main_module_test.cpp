/*
 * Checks how a craft's core takes modules aboard, releases them and dies, by comparing the craft's
 * records and a log of its events with expected values. A test builds a bare craft or one with
 * pre-placed modules, then triggers contact, damage or a direct connect call and reads the
 * outcome. Listen hooks the craft's callbacks to the shared events vector, so the log keeps the
 * order in which they fired. Tests about later events clear it first, because adopting pre-placed
 * modules already writes to it.
 */
#include "ship/main_module.h"

#include <gtest/gtest.h>

#include <string>

#include "craft_fixture.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "ship/module_utils.h"
#include "ship/saved_main_module.h"
#include "ship/ship_identity.h"
#include "ship/start_unit.h"

namespace dg::test {
namespace {

using State = BaseModule::ModuleState;

struct Cell3 {
    int x, y, z;
};

struct MainModuleTest : ::testing::Test {
    CraftWorld world;
    std::vector<std::string> events;

    // A craft assembled in advance with default-sided modules at the given cells.
    MainModule& SavedCraft(std::vector<Cell3> cells, std::vector<CargoModule*>* out = nullptr,
                           int cap = 0) {
        // Modules are only placed under Body here; the start-up run by FlushStarts turns them into
        // records, in the order of cells. The default cap of 0 does not stop that adoption.
        Scene& s = world.scene();
        MainModule& main = ModuleBuilder::BuildCraft(s, "Craft", {});
        main.maxModulesCount = cap;
        main.gameObject().AddComponent<SavedMainModule>();
        Transform* body = main.transform().Find("Body");
        for (const Cell3 c : cells) {
            std::vector<Vector3> sides = DefaultSides();
            // An addon in layer 1 gets just a down side: (4,1,0) + (0,-1,0) leads back to its
            // carrier at (4,0,0).
            if (c.y == 1) sides = {{0, -1, 0}};
            CargoModule& m = world.Cell(c.x, c.y, c.z, sides, body);
            if (out) out->push_back(&m);
        }
        // Must precede FlushStarts: adoption reports its connections during start-up, and a later
        // subscription would miss them.
        Listen(main);
        s.FlushStarts();
        return main;
    }
    void Listen(MainModule& main) {
        // The side is logged as its number; the trailing 0 in the expected strings is Side::UP.
        main.OnModuleConnected.Add([this](BaseModule* m, Side side) {
            events.push_back("connected " + Name(m) + " " + std::to_string(int(side)));
        });
        main.OnModuleDisconnected.Add(
            [this](BaseModule* m) { events.push_back("disconnected " + Name(m)); });
        main.OnConnectAnimEnd.Add(
            [this](BaseModule* m) { events.push_back("arrived " + Name(m)); });
        main.OnShipDestroyed.Add([this] { events.push_back("ship destroyed"); });
    }
    static std::string Name(BaseModule* m) {
        // Drops the layer, so an addon and its carrier get the same name. The casts cut toward
        // zero: a module at z = 0.2 is still named 0,0.
        const Vector3 p = m->transform().Position();
        return std::to_string(int(p.x)) + "," + std::to_string(int(p.z));
    }
    CargoModule& Free(Vector3 at) {
        CargoModule& m = world.Module(at);
        m.SetState(State::Free);
        m.GetComponent<Rigidbody>()->velocity = {};
        return m;
    }
    // Keeps record order, so comparisons check the sequence of the list as well as its contents.
    static std::vector<std::array<int, 3>> Cells(const MainModule& main) {
        std::vector<std::array<int, 3>> out;
        for (const ShipModule& r : main.Modules())
            out.push_back({r.x, r.y, r.z});
        return out;
    }
};

TEST_F(MainModuleTest, StartUpListsTheCoreWithoutAnAddonPlaceAndAdoptsPrePlacedModules) {
    std::vector<CargoModule*> adopted;
    MainModule& main = SavedCraft({{2, 0, 0}, {4, 0, 0}}, &adopted);
    EXPECT_TRUE(main.Initialized());
    EXPECT_EQ(main.State(), State::Main);
    EXPECT_EQ(main.Health(), 100);
    EXPECT_EQ(main.Sides().size(), 4u);
    EXPECT_EQ(Cells(main), (std::vector<std::array<int, 3>>{{0, 0, 0}, {2, 0, 0}, {4, 0, 0}}));
    EXPECT_EQ(events, (std::vector<std::string>{"connected 2,0 0", "connected 4,0 0"}));
    for (CargoModule* m : adopted) {
        EXPECT_EQ(m->State(), State::Connected);
        // Compares addresses: an adopted module refers to the craft's own stats object, not to a
        // copy.
        EXPECT_EQ(&m->Stats(), &main.Stats());
    }
    world.Frame();
    EXPECT_EQ(main.GetComponent<SavedMainModule>(), nullptr);
    EXPECT_EQ(adopted[0]->GetComponent<ModuleData>(), nullptr);
}

// The cells span x = -2 to 4, so the middle is (-2 + 4) / 2 = 1 and the extent 4 - (-2) = 6,
// measured between cell centres with no width added for the outer modules.
TEST_F(MainModuleTest, GridExtentsAndMiddle) {
    MainModule& main = SavedCraft({{-2, 0, 0}, {2, 0, 0}, {4, 0, 0}});
    EXPECT_EQ(main.GetMiddlePosition(), Vector3(1, 0, 0));
    EXPECT_EQ(main.GetMaxDimension(), 6.0f);
}

// Connecting has two phases. ConnectModule at once adds the record, reparents the module, hands
// over team and stats and fires OnModuleConnected; the glide over the next frames ends with
// OnConnectAnimEnd. The module at (3,0,0.4) is nearest the core's right side, so its record says
// (2,0,0) before it has arrived there.
TEST_F(MainModuleTest, AttachingReportsAtOnceGlidesInAndHoldsOffOthersMeanwhile) {
    MainModule& main = world.Craft();
    Listen(main);
    main.identity->team = CombatTeam::TeamB;
    // Set before attaching, because the module's health is scaled as it joins: 100 x 1.5 = 150.
    main.Stats().healthMultiplier = 1.5f;
    CargoModule& a = Free({3, 0, 0.4f});
    CargoModule& b = Free({0, 0, 3});
    main.ConnectModule(a, nullptr);
    EXPECT_TRUE(main.Connecting());
    EXPECT_EQ(Cells(main), (std::vector<std::array<int, 3>>{{0, 0, 0}, {2, 0, 0}}));
    EXPECT_EQ(a.transform().Parent(), main.body);
    EXPECT_EQ(a.identity->team, CombatTeam::TeamB);
    EXPECT_EQ(&a.Stats(), &main.Stats());
    EXPECT_EQ(a.Health(), 150);
    EXPECT_EQ(a.ConnectedSide(), Side::UP);  // 2-unit sides never give a unit offset
    EXPECT_TRUE(a.triggerCollider->Enabled());
    main.ConnectModule(b, nullptr);  // refused while gliding
    EXPECT_EQ(b.State(), State::Free);

    world.Frames(60);
    EXPECT_FALSE(main.Connecting());
    EXPECT_EQ(a.transform().LocalPosition(), Vector3(2, 0, 0));
    main.ConnectModule(b, nullptr);
    EXPECT_EQ(Cells(main).back(), (std::array<int, 3>{0, 0, 2}));
    world.Frames(60);
    EXPECT_EQ(events, (std::vector<std::string>{"connected 2,0 0", "arrived 2,0", "connected 0,2 0",
                                                "arrived 0,2"}));
}

// The cap counts the core too: four modules plus the core fill a cap of 5, and the same contact
// succeeds once the cap is 6. A refused module stays Free, so it can be offered again.
TEST_F(MainModuleTest, ATakenPlaceOrAFullCraftRefusesAndTheModuleStaysFree) {
    MainModule& main = SavedCraft({{2, 0, 0}, {4, 0, 0}, {6, 0, 0}, {8, 0, 0}}, nullptr, 5);
    CargoModule& m = Free({0, 0, 2.5f});
    main.OnTriggerStay(*m.GetComponent<SphereCollider>());
    EXPECT_EQ(m.State(), State::Free);
    main.maxModulesCount = 6;
    main.OnTriggerStay(*m.GetComponent<SphereCollider>());
    EXPECT_EQ(m.State(), State::Connected);

    // Up sides take part in the side search; a probe right above a module finds its own cell.
    world.Frames(60);
    CargoModule& above = Free({4, 1.5f, 0});
    main.ConnectModule(above, nullptr);
    EXPECT_EQ(above.State(), State::Free);
}

// The module at (2,0,0) alone links the chain to the core. Its loss first releases those at 4, 6
// and 8, nearest first, and then reports the lost one, so a listener hears of the followers before
// the cause.
TEST_F(MainModuleTest, LosingTheOnlyLinkReleasesTheWholeChainThenReportsTheLostModule) {
    std::vector<CargoModule*> m;
    MainModule& main = SavedCraft({{2, 0, 0}, {4, 0, 0}, {6, 0, 0}, {8, 0, 0}}, &m);
    events.clear();
    m[0]->DecreaseHealth(500);
    EXPECT_EQ(events, (std::vector<std::string>{"disconnected 4,0", "disconnected 6,0",
                                                "disconnected 8,0", "disconnected 2,0"}));
    EXPECT_EQ(Cells(main), (std::vector<std::array<int, 3>>{{0, 0, 0}}));
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(m[i]->State(), State::Free);
        EXPECT_EQ(m[i]->transform().Parent(), nullptr);
        EXPECT_NE(m[i]->GetComponent<Rigidbody>(), nullptr);
        EXPECT_TRUE(m[i]->triggerCollider->Enabled());
    }
    EXPECT_EQ(m[0]->State(), State::Destroyed);
    EXPECT_FALSE(m[0]->gameObject().ActiveSelf());
    // Released modules no longer answer to this craft.
    events.clear();
    // Set by hand, without the craft, so the killing hit lands on a connected module whose events
    // must no longer reach this craft.
    m[1]->SetState(State::Connected);
    m[1]->DecreaseHealth(500);
    EXPECT_TRUE(events.empty());
}

// With (2,0,0) gone, its neighbours (2,0,2) and (2,0,-2) still reach the core through (0,0,2) and
// (0,0,-2). Nine records, the core included, become eight.
TEST_F(MainModuleTest, ARingAroundTheCoreLosesOnlyTheDestroyedModule) {
    std::vector<CargoModule*> m;
    MainModule& main = SavedCraft({{2, 0, 0},
                                   {2, 0, 2},
                                   {0, 0, 2},
                                   {-2, 0, 2},
                                   {-2, 0, 0},
                                   {-2, 0, -2},
                                   {0, 0, -2},
                                   {2, 0, -2}},
                                  &m);
    events.clear();
    m[0]->DecreaseHealth(500);
    EXPECT_EQ(events, (std::vector<std::string>{"disconnected 2,0"}));
    EXPECT_EQ(main.Modules().size(), 8u);
}

TEST_F(MainModuleTest, AnAddonGoesWithItsCarrier) {
    std::vector<CargoModule*> m;
    MainModule& main = SavedCraft({{2, 0, 0}, {4, 0, 0}, {4, 1, 0}}, &m);
    events.clear();
    m[1]->DecreaseHealth(500);
    // Both entries read 4,0 because the log leaves out the layer; one is the addon, the other its
    // carrier.
    EXPECT_EQ(events, (std::vector<std::string>{"disconnected 4,0", "disconnected 4,0"}));
    EXPECT_EQ(m[2]->State(), State::Free);
    EXPECT_EQ(Cells(main), (std::vector<std::array<int, 3>>{{0, 0, 0}, {2, 0, 0}}));
}

// Half of four modules means two random picks, and the same one may be drawn twice, so one or two
// end up Free and the rest are destroyed. A pick logs a disconnect even when repeated, while
// destroyed modules are counted through OnModuleDestroyed, which keeps the log at 2 + 1 = 3
// entries whichever modules are drawn.
TEST_F(MainModuleTest, LosingTheCoreFreesHalfAtRandomDestroysTheRestAndEndsTheCraft) {
    std::vector<CargoModule*> m;
    MainModule& main = SavedCraft({{2, 0, 0}, {4, 0, 0}, {-2, 0, 0}, {0, 0, 2}}, &m);
    events.clear();
    int destroyedEvents = 0;
    for (CargoModule* c : m)
        c->OnModuleDestroyed.Add([&](BaseModule*) { ++destroyedEvents; });
    main.DecreaseHealth(100);
    ASSERT_EQ(events.size(), 3u);  // two picks (maybe the same one twice), then the end
    EXPECT_EQ(events.back(), "ship destroyed");
    int freed = 0, destroyed = 0;
    for (CargoModule* c : m) {
        freed += c->State() == State::Free;
        destroyed += c->State() == State::Destroyed;
    }
    EXPECT_GE(freed, 1);
    EXPECT_LE(freed, 2);
    EXPECT_EQ(freed + destroyed, 4);
    EXPECT_EQ(destroyedEvents, destroyed);
    EXPECT_TRUE(main.Modules().empty());
    EXPECT_EQ(main.State(), State::Destroyed);
    EXPECT_FALSE(main.Enabled());
    main.DecreaseHealth(100);  // nothing more happens
    EXPECT_EQ(events.size(), 3u);
}

// A start module is recorded at (0,0,0) beside the core and goes in at index 1, ahead of modules
// already listed. Connecting another first releases the old one, then fills the same index, hence
// connected, disconnected, connected in the log.
TEST_F(MainModuleTest, AStartModuleSharesTheCoreCellAndANewOneFreesThePrevious) {
    MainModule& main = SavedCraft({{2, 0, 0}});
    auto start = [&](Vector3 at) -> CargoModule& {
        world.scene().BeginBuild();
        CargoModule& s = world.Module(at, main.body);
        s.gameObject().AddComponent<StartUnit>();
        world.scene().EndBuild();
        return s;
    };
    CargoModule& first = start({0, 0, 0});
    events.clear();
    main.ConnectStartModule(first);
    EXPECT_EQ(main.Modules()[1].module.get(), &first);
    CargoModule& second = start({0, 0, 0.2f});
    main.ConnectStartModule(second);
    EXPECT_EQ(first.State(), State::Free);
    EXPECT_EQ(main.Modules()[1].module.get(), &second);
    EXPECT_EQ(Cells(main), (std::vector<std::array<int, 3>>{{0, 0, 0}, {0, 0, 0}, {2, 0, 0}}));
    EXPECT_EQ(events,
              (std::vector<std::string>{"connected 0,0 0", "disconnected 0,0", "connected 0,0 0"}));
}

TEST_F(MainModuleTest, AddonsNeedAFreePlaceAboveAndAreReportedBeforeTheyAreListed) {
    MainModule& main = SavedCraft({{2, 0, 0}});
    auto addon = [&](Vector3 at) -> CargoAddon& {
        CargoAddon& a = ModuleBuilder::Build<CargoAddon>(world.scene(), "Addon", at);
        a.SetState(State::Free);
        return a;
    };
    // Starts as true so that a handler that is not called at all fails the check below.
    bool listedWhenReported = true;
    main.OnModuleConnected.Add([&](BaseModule* m, Side) {
        listedWhenReported = ModuleUtils::GetShipModule(m, main.Modules()).module.get() != nullptr;
    });
    CargoAddon& first = addon({2, 0, 3});
    main.OnTriggerStay(*first.GetComponent<SphereCollider>());
    EXPECT_FALSE(listedWhenReported);
    // The record sits in layer 1, yet the resting position checked below is the carrier's own
    // (2,0,0): the layer lives in the record, not in the transform.
    EXPECT_EQ(Cells(main).back(), (std::array<int, 3>{2, 1, 0}));
    EXPECT_EQ(first.ConnectedSide(), Side::ADDON);
    EXPECT_FALSE(main.CanAddonConnectCached());
    world.Frames(60);
    EXPECT_EQ(first.transform().LocalPosition(), Vector3(2, 0, 0));
    // The place above (2,0,0) is taken and the core offers none. The frames run before this let
    // the first addon settle, so a glide in progress cannot explain the refusal.
    CargoAddon& second = addon({0, 0, 3});
    main.OnTriggerStay(*second.GetComponent<SphereCollider>());
    EXPECT_EQ(second.State(), State::Free);
}

TEST_F(MainModuleTest, EveryModuleIsDrivenOncePerPhysicsStepUnlessPaused) {
    std::vector<CargoModule*> m;
    MainModule& main = SavedCraft({{2, 0, 0}, {4, 0, 0}}, &m);
    // Physics step and frame are both 0.02 s, so one frame holds one step and adds one entry to
    // steps.
    world.scene().time().fixedDeltaTime = 0.02f;
    world.Frame(0.02f);
    EXPECT_EQ(m[0]->steps, (std::vector<float>{0.02f}));
    GameConfig::SetPause(world.engine, true);
    world.Frame(0.02f);
    EXPECT_EQ(m[1]->steps.size(), 1u);
    GameConfig::SetPause(world.engine, false);
    (void)main;
}

// Healing is capped at full health: the core goes from 50 to 60, but the module's 95 + 10 stops at
// 100.
TEST_F(MainModuleTest, RecoveryHealsEveryRecordTheCoreIncluded) {
    std::vector<CargoModule*> m;
    MainModule& main = SavedCraft({{2, 0, 0}}, &m);
    main.health = 50;
    m[0]->health = 95;
    main.RecoverShipBy(10);
    EXPECT_EQ(main.Health(), 60);
    EXPECT_EQ(m[0]->Health(), 100);
}

}  // namespace
}  // namespace dg::test
