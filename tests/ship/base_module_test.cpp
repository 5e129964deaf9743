/*
 * Exercises a module's connection sides, health arithmetic and state changes in a headless craft
 * world. Watched() supplies an initialised, parentless module whose health reports land in the
 * fixture's damage list, which tests compare with an expected sequence. Stats multipliers feed the
 * stock health, while SetState decides whether hits count and whether a physics body exists. A new
 * multiplier takes hold when UpdateStockHealth or a state change recomputes the health, so the
 * tests do one of these before reading it.
 */
#include "ship/base_module.h"

#include <gtest/gtest.h>

#include "craft_fixture.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "ship/module_utils.h"
#include "ship/start_unit.h"

namespace dg::test {
namespace {

struct BaseModuleTest : ::testing::Test {
    CraftWorld world;
    std::vector<std::pair<int, int>> damage;  // (amount, health) events
    // The scale has to be in place before EndBuild, because that is when Awake runs Initialize and
    // builds the sides from it. The listener is added afterwards, so reports made during
    // initialisation are not recorded.
    CargoModule& Watched(Vector3 scale = Vector3::One()) {
        world.scene().BeginBuild();
        CargoModule& m = world.Module({});
        m.transform().SetLocalScale(scale);
        world.scene().EndBuild();
        m.OnDamageCollected.Add([this](int a, int h) { damage.emplace_back(a, h); });
        return m;
    }
};

TEST_F(BaseModuleTest, DefaultSidesFollowTheScaleAndOnlyAFullSizeModuleOffersAnAddonPlace) {
    EXPECT_EQ(Watched().Sides(), DefaultSides());
    // Half scale halves the default reach of 2 to 1 and the up side from 1 to 0.5. The vector
    // comparison also pins the order of the sides.
    const std::vector<Vector3> half{{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}, {0, 0.5f, 0}};
    EXPECT_EQ(Watched({0.5f, 0.5f, 0.5f}).Sides(), half);
    EXPECT_FALSE(ModuleUtils::CanAddonConnect({ShipModule(0, 0, 0, &Watched({0.5f, 0.5f, 0.5f}))}));
    EXPECT_TRUE(ModuleUtils::CanAddonConnect({ShipModule(0, 0, 0, &Watched())}));
}

TEST_F(BaseModuleTest, SidePointsScaleByXAndModuleDataSidesAreTakenAsTheyAre) {
    world.scene().BeginBuild();
    CargoModule& m = world.Module({});
    m.sidePoints = {{{1, 0, 0}}, {{0, 2, 1}}};
    // Three different factors show which axis counts: {0, 2, 1} becomes {0, 4, 2} by the x scale
    // of 2, where scaling per axis would give {0, 10, 7}.
    m.transform().SetLocalScale({2, 5, 7});
    world.scene().EndBuild();
    EXPECT_EQ(m.Sides(), (std::vector<Vector3>{{2, 0, 0}, {0, 4, 2}}));
    EXPECT_EQ(world.Cell(0, 0, 0, {{3, 0, 0}}).Sides(), (std::vector<Vector3>{{3, 0, 0}}));
}

// Health moves by as many points as the stock does: 40 of 100 at 1.5 becomes 40 + 50 = 90 of 150.
// A shrinking stock can push it below zero, as 30 - 50 = -20 shows.
TEST_F(BaseModuleTest, StockHealthFollowsTheMultiplierAndShiftsHealthCapped) {
    struct Case {
        float multiplier;
        int healthBefore;
        int stock, health;
    };
    for (const Case c :
         {Case{1.5f, 40, 150, 90}, Case{1.5f, 100, 150, 150}, Case{1.15f, 100, 115, 115},
          Case{0.5f, 100, 50, 50}, Case{0.5f, 30, 50, -20}}) {
        CargoModule& m = Watched();
        ASSERT_EQ(m.StockHealth(), 100);
        m.health = c.healthBefore;
        m.Stats().healthMultiplier = c.multiplier;
        m.UpdateStockHealth();
        EXPECT_EQ(m.StockHealth(), c.stock) << c.multiplier;
        EXPECT_EQ(m.Health(), c.health) << c.multiplier;
    }
    // Going up to 150 and back to 100 shows that the multiplier applies to the base value and not
    // to the last stock, so repeated updates do not compound.
    CargoModule& back = Watched();
    back.Stats().healthMultiplier = 1.5f;
    back.UpdateStockHealth();
    back.Stats().healthMultiplier = 1.0f;
    back.UpdateStockHealth();
    EXPECT_EQ(back.StockHealth(), 100);
    EXPECT_EQ(back.Health(), 100);
}

TEST_F(BaseModuleTest, HealingIsAPercentageOfFullHealthCappedAndReported) {
    struct Case {
        int health, amount, after;
    };
    // With a stock of 200, 30 percent is 60 points: 50 becomes 110, and 190 stops at 200 instead
    // of 250. From -10, 5 percent adds 10 and gives 0. Healing by 0 still sends a report, and the
    // reported amount is 0 in all four cases.
    for (const Case c : {Case{50, 30, 110}, Case{190, 30, 200}, Case{-10, 5, 0}, Case{0, 0, 0}}) {
        CargoModule& m = Watched();
        m.Stats().healthMultiplier = 2.0f;
        m.UpdateStockHealth();  // 200
        m.health = c.health;
        damage.clear();
        m.IncreaseHealthBy(c.amount);
        EXPECT_EQ(m.Health(), c.after);
        EXPECT_EQ(damage, (std::vector<std::pair<int, int>>{{0, c.after}}));
    }
}

TEST_F(BaseModuleTest, DamageIsTakenOnlyWhenAttachedAndVibratesOnRealHits) {
    CargoModule& m = Watched();
    int destroyed = 0;
    m.OnModuleDestroyed.Add([&](BaseModule* b) {
        EXPECT_EQ(b, &m);
        ++destroyed;
    });
    m.DecreaseHealth(10);  // free: ignored
    EXPECT_EQ(m.Health(), 100);
    m.SetState(BaseModule::ModuleState::Connected);
    GameConfig::SetVibration(world.engine, true);
    // Amounts of zero or less must not vibrate even with the setting on.
    m.DecreaseHealth(-5);
    m.DecreaseHealth(0);
    EXPECT_TRUE(world.vibration->calls.empty());
    m.DecreaseHealth(30);
    ASSERT_EQ(world.vibration->calls.size(), 1u);
    EXPECT_EQ(world.vibration->calls[0].milliseconds, 50);
    // The setting silences the vibration alone; the hit of 80 still counts.
    GameConfig::SetVibration(world.engine, false);
    m.DecreaseHealth(80);
    EXPECT_EQ(world.vibration->calls.size(), 1u);
    // No entry carries the ignored hit of 10. Connecting and the calls with -5 and 0 leave one
    // entry between them. Real hits subtract in full, 100 - 30 = 70 and 70 - 80 = -10, without a
    // floor at zero.
    EXPECT_EQ(damage, (std::vector<std::pair<int, int>>{{0, 100}, {30, 70}, {80, -10}}));
    EXPECT_EQ(destroyed, 1);
    m.DecreaseHealth(0);  // still attached and at or below 0: destroyed again
    EXPECT_EQ(destroyed, 2);
    // Health was below zero before this change, so it is the state that stops further destroyed
    // events.
    m.SetState(BaseModule::ModuleState::Destroyed);
    m.DecreaseHealth(5);
    EXPECT_EQ(destroyed, 2);
}

TEST_F(BaseModuleTest, MainAndConnectedStatesRecomputeHealthFromTheMultipliers) {
    CargoModule& m = Watched();
    m.SetState(BaseModule::ModuleState::Main);
    EXPECT_EQ(m.Health(), 100);
    EXPECT_EQ(m.GetComponent<Rigidbody>(), nullptr);
    // Changed while the module is Main; the switch to Connected picks both up without a separate
    // UpdateStockHealth call.
    m.Stats().healthMultiplier = 1.15f;
    m.Stats().generalMultiplier = 2.0f;
    m.SetState(BaseModule::ModuleState::Connected);
    EXPECT_EQ(m.Health(), 230);  // 1.15 x 100 x 2 in float
    EXPECT_FALSE(m.GetComponent<SphereCollider>()->Enabled());
}

TEST_F(BaseModuleTest, TheFreeStateDriftsOnAFlatConstrainedBodyAndConnectingRemovesIt) {
    CargoModule& m = Watched();
    // The yaw gives the Free state something to undo, which the identity check below relies on.
    m.transform().SetLocalRotation(Quaternion::Euler(0, 40, 0));
    m.SetState(BaseModule::ModuleState::Free);
    Rigidbody* body = m.GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->useGravity);
    EXPECT_EQ(body->drag, 1.0f);
    EXPECT_EQ(body->angularDrag, 1.0f);
    EXPECT_EQ(body->constraints, 84);
    EXPECT_EQ(body->velocity.y, 0.0f);
    EXPECT_GT(body->velocity.Magnitude(), 0.0f);
    EXPECT_LE(body->velocity.Magnitude(), 4.0f + 1e-5f);
    EXPECT_TRUE(m.GetComponent<SphereCollider>()->Enabled());
    EXPECT_EQ(m.transform().LocalRotation(), Quaternion::Identity());

    m.SetState(BaseModule::ModuleState::Connected);
    // Freed again in the same frame: the dying body is not reused.
    m.SetState(BaseModule::ModuleState::Free);
    // This frame lets the pending removal of the first body finish, so the lookup after it has to
    // find the second one.
    world.Frame();
    Rigidbody* fresh = m.GetComponent<Rigidbody>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->Enabled());
    EXPECT_EQ(fresh->constraints, 84);
    m.SetState(BaseModule::ModuleState::Connected);
    world.Frame();
    EXPECT_EQ(m.GetComponent<Rigidbody>(), nullptr);
}

TEST_F(BaseModuleTest, DestroyedModulesAreHiddenUnderTheTrashCollector) {
    CargoModule& m = Watched();
    m.SetState(BaseModule::ModuleState::Destroyed);
    EXPECT_FALSE(m.gameObject().ActiveSelf());
    EXPECT_EQ(m.transform().Parent(), &world.scene().Service<TrashCollector>()->transform());
}

TEST_F(BaseModuleTest, TurningSidesKeepsLengthTwoAndLeavesUpSides) {
    struct Case {
        int angle;
        std::vector<Vector3> sides, turned;
    };
    // Angles turn +x towards +z, so 90 takes {2, 0, 0} to {0, 0, 2}. Turned sides come out at
    // length 2 whatever they had, as the 3 shows. A side of height 1 stays put, but one of height
    // 0.4 counts as turnable and, having no x or z part, ends up on +x.
    const std::vector<Case> cases{
        {90, {{2, 0, 0}}, {{0, 0, 2}}},
        {180, {{2, 0, 0}}, {{-2, 0, 0}}},
        {-90, {{2, 0, 0}, {0, 1, 0}}, {{0, 0, -2}, {0, 1, 0}}},
        {0, {{3, 0, 0}, {0, 0.4f, 0}}, {{2, 0, 0}, {2, 0, 0}}},  // a low side turns too
        {90, DefaultSides(), {{-2, 0, 0}, {0, 0, 2}, {2, 0, 0}, {0, 0, -2}, {0, 1, 0}}},
    };
    for (const Case& c : cases) {
        CargoModule& m = world.Cell(0, 0, 0, c.sides);
        m.UpdateSidesByAngle(c.angle);
        ASSERT_EQ(m.Sides().size(), c.turned.size());
        for (size_t i = 0; i < c.turned.size(); ++i) {
            EXPECT_NEAR(m.Sides()[i].x, c.turned[i].x, 1e-5f) << c.angle << " side " << i;
            EXPECT_NEAR(m.Sides()[i].y, c.turned[i].y, 1e-5f) << c.angle << " side " << i;
            EXPECT_NEAR(m.Sides()[i].z, c.turned[i].z, 1e-5f) << c.angle << " side " << i;
        }
    }
}

TEST_F(BaseModuleTest, ResettingAStartModuleResetsTheCoreFirst) {
    MainModule& main = world.Craft();
    world.scene().BeginBuild();
    CargoModule& start = world.Module({}, main.body);
    start.gameObject().AddComponent<StartUnit>();
    world.scene().EndBuild();
    std::vector<std::string> order;
    // Both handlers write to one list, so the comparison checks the order across the two modules
    // as well as the values.
    main.OnDamageCollected.Add([&](int a, int h) {
        order.push_back("main " + std::to_string(a) + " " + std::to_string(h));
    });
    start.OnDamageCollected.Add([&](int a, int h) {
        order.push_back("start " + std::to_string(a) + " " + std::to_string(h));
    });
    main.health = 10;
    start.health = 20;
    start.ResetHealth();
    EXPECT_EQ(order, (std::vector<std::string>{"main 0 100", "start 0 100"}));
    EXPECT_EQ(main.Health(), 100);
}

TEST_F(BaseModuleTest, AnAddonPointsDownLowersItsBodyAndKeepsItsAuthoredHealth) {
    world.scene().BeginBuild();
    CargoAddon& addon = ModuleBuilder::Build<CargoAddon>(world.scene(), "Addon", {});
    // Set before EndBuild, so that initialisation takes 60 as the full health.
    addon.health = 60;
    addon.transform().SetLocalScale({1, 1.5f, 1});
    world.scene().EndBuild();
    addon.SetState(BaseModule::ModuleState::Free);
    // The x scale is 1 here, so the length of 1.5 comes from the y scale.
    EXPECT_EQ(addon.Sides(), (std::vector<Vector3>{{0, -1.5f, 0}}));
    EXPECT_EQ(addon.transform().Find("Body")->LocalPosition(), Vector3(0, -2, 0));
    EXPECT_EQ(addon.StockHealth(), 60);
}

}  // namespace
}  // namespace dg::test
