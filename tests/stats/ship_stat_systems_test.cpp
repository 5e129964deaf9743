/*
 * Runs a headless player craft through its stat systems and checks the numbers that reach its
 * modules and controller. The tests build free modules with authored levels, attach them where the
 * craft must react, then upgrade, damage or destroy them. A unit's level sets its module's number,
 * and the craft's systems combine that number with the bought stat. Attach order matters, because
 * a later damage or thruster module replaces the factor of an earlier one.
 */
#include <gtest/gtest.h>

#include "stats/damage_module.h"
#include "stats/experience_module.h"
#include "stats/health_module.h"
#include "stats/magnet_module.h"
#include "stats/passive_craft.h"
#include "stats/thruster_module.h"

namespace dg::test {
namespace {

using T = UnitUpgradeType;

// A later level is a percentage on top of the value before it: 1.5 with 20 gives 1.5 x 1.2 = 1.8,
// and 4 with 50 gives 4 x 1.5 = 6. The magnet is upgraded while still free, so its number does not
// depend on being attached.
TEST(StatsSystemsPassiveModules, TakeTheirNumberFromTheUnitAtStartAndAtEveryLevel) {
    PassiveCraft w;
    auto& damage = w.Passive<DamageModule>(T::MULTIPLIER, {1.5f, 20});
    auto& health = w.Passive<HealthModule>(T::MULTIPLIER, {1.2f, 50});
    auto& xp = w.Passive<ExperienceModule>(T::MULTIPLIER, {2, 10});
    auto& magnet = w.Passive<MagnetModule>(T::RANGE, {4, 50});
    auto& thruster = w.Passive<ThrusterModule>(T::MULTIPLIER, {1.3f, 100});
    w.Frame();  // the units start and announce level 0
    EXPECT_FLOAT_EQ(damage.DamageMultiplier(), 1.5f);
    EXPECT_FLOAT_EQ(health.HealthMultiplier(), 1.2f);
    EXPECT_FLOAT_EQ(xp.ExperienceMultiplier(), 2.0f);
    EXPECT_FLOAT_EQ(magnet.Range(), 4.0f);
    EXPECT_FLOAT_EQ(thruster.Multiplier(), 1.3f);

    w.Attach(damage);
    damage.DecreaseHealth(30);
    // Without a real loss here, the healing check after the upgrade would also pass for an
    // untouched module.
    ASSERT_LT(damage.Health(), damage.StockHealth());
    damage.GetComponent<UpgradeUnit>()->Upgrade();
    EXPECT_FLOAT_EQ(damage.DamageMultiplier(), 1.8f);
    EXPECT_EQ(damage.Health(), damage.StockHealth());  // a level heals the module
    magnet.GetComponent<UpgradeUnit>()->Upgrade();
    EXPECT_FLOAT_EQ(magnet.Range(), 6.0f);
}

TEST(StatsSystemsDamage, BoughtStatTimesTheLastDamageModule) {
    PassiveCraft w(1.2f);
    auto& gun = w.Attach(w.Passive<HealthModule>(T::MULTIPLIER, {1}));  // any other module
    auto& first = w.Passive<DamageModule>(T::MULTIPLIER, {1.5f, 100});
    auto& second = w.Passive<DamageModule>(T::MULTIPLIER, {1.25f});
    EXPECT_FLOAT_EQ(gun.Stats().damageMultiplier, 1.2f);

    w.Attach(first);
    EXPECT_FLOAT_EQ(gun.Stats().damageMultiplier, 1.8f);
    // The new factor replaces the old one: 1.2 x 1.25 = 1.5, where stacking both modules would
    // give 2.25.
    w.Attach(second);  // only the later one counts
    EXPECT_FLOAT_EQ(gun.Stats().damageMultiplier, 1.5f);
    // The upgrade doubles 1.5 to 3.0 and puts that over the 1.25 in force, so the stat becomes 1.2
    // x 3.0 = 3.6.
    first.GetComponent<UpgradeUnit>()->Upgrade();  // its listener was never removed
    EXPECT_FLOAT_EQ(gun.Stats().damageMultiplier, 3.6f);
    w.Lose(first);  // losing either resets the factor
    EXPECT_FLOAT_EQ(gun.Stats().damageMultiplier, 1.2f);
    EXPECT_FLOAT_EQ(w.damage->ModuleFactor(), 1.0f);

    // The bought stat grows by addition, 1.2 + 0.3 = 1.5, and the new value is in the store at
    // once.
    w.damageStat->IncreaseBy(0.3f);
    EXPECT_FLOAT_EQ(gun.Stats().damageMultiplier, 1.5f);
    EXPECT_FLOAT_EQ(w.engine.store().GetFloat("DamageMultiplier"), 1.5f);
}

// The loss is kept as an amount, not a share: 40 off 100 becomes 40 off 150, leaving 110. The two
// damage modules have a multiplier of 1 and serve only as hulls.
TEST(StatsSystemsHealth, StockHealthFollowsTheMultiplierKeepingTheLoss) {
    PassiveCraft w;
    auto& hull = w.Attach(w.Passive<DamageModule>(T::MULTIPLIER, {1}));
    auto& full = w.Attach(w.Passive<DamageModule>(T::MULTIPLIER, {1}));
    auto& booster = w.Passive<HealthModule>(T::MULTIPLIER, {1.5f});
    hull.DecreaseHealth(40);
    ASSERT_EQ(hull.Health(), 60);

    w.Attach(booster);
    EXPECT_EQ(hull.StockHealth(), 150);
    EXPECT_EQ(hull.Health(), 110);
    EXPECT_EQ(full.Health(), 150);
    EXPECT_EQ(w.main->StockHealth(), 150);  // the core is listed too
    w.Lose(booster);
    EXPECT_EQ(hull.StockHealth(), 100);
    EXPECT_EQ(hull.Health(), 60);

    // The bought stat's change event reaches every listed module at once.
    w.healthStat->IncreaseBy(0.2f);
    EXPECT_EQ(hull.StockHealth(), 120);
    EXPECT_EQ(hull.Health(), 80);
    EXPECT_EQ(full.Health(), 120);
    EXPECT_EQ(w.main->Health(), w.main->StockHealth());
}

TEST(StatsSystemsHealth, AModuleListedTwiceGivesTheSameResultAsOnce) {
    PassiveCraft w;
    auto& link = w.Attach(w.Passive<HealthModule>(T::MULTIPLIER, {1}));
    auto& drifter = w.Attach(w.Passive<DamageModule>(T::MULTIPLIER, {1}));
    w.Lose(link);  // the drifter hung on it: freed, then picked up again
    ASSERT_EQ(drifter.State(), BaseModule::ModuleState::Free);
    // Counted while the drifter is free, so the extra one below is the entry its second attach
    // adds.
    const size_t listed = w.health->ListedModules();
    w.Attach(drifter);
    ASSERT_EQ(drifter.State(), BaseModule::ModuleState::Connected);
    EXPECT_EQ(w.health->ListedModules(), listed + 1);

    drifter.DecreaseHealth(40);
    w.healthStat->IncreaseBy(0.5f);
    // Stock health must come from the base on each visit: 100 x 1.5 = 150, where scaling the
    // current stock twice would give 225.
    EXPECT_EQ(drifter.StockHealth(), 150);
    EXPECT_EQ(drifter.Health(), 110);
}

TEST(StatsSystemsThrusters, LosingAnyThrusterResetsUntilTheNextUpgrade) {
    PassiveCraft w;
    auto& a = w.Attach(w.Passive<ThrusterModule>(T::MULTIPLIER, {1.4f, 50}));
    EXPECT_FLOAT_EQ(w.controller->MaxVelocityMultiplier(), 1.4f);
    auto& b = w.Attach(w.Passive<ThrusterModule>(T::MULTIPLIER, {1.2f, 50}, {-20, 0, 0}));
    EXPECT_FLOAT_EQ(w.controller->MaxVelocityMultiplier(), 1.2f);

    w.Lose(a);
    // The factor falls to 1 although b is still counted; b's 1.2 is not restored. Its upgrade then
    // announces 1.2 x 1.5 = 1.8.
    EXPECT_FLOAT_EQ(w.controller->MaxVelocityMultiplier(), 1.0f);
    EXPECT_EQ(w.thrusters->ThrusterCount(), 1u);
    b.GetComponent<UpgradeUnit>()->Upgrade();
    EXPECT_FLOAT_EQ(w.controller->MaxVelocityMultiplier(), 1.8f);
}

TEST(StatsSystemsThrusters, PropellerEasesTowardTheJoystickHeading) {
    PassiveCraft w;
    auto& engine = w.Passive<ThrusterModule>(T::MULTIPLIER, {1});
    GameObject& prop = w.scene().CreateObject("Propeller", &engine.transform());
    engine.propeller = &prop.transform();
    w.engine.joystick().SetOverride(true, {1, 0});  // right: heading 90
    w.Frame();
    // The turn covers 5 x the time step of the remaining angle: 0.1 gives half of 90 degrees, 0.2
    // gives all of it.
    engine.UpdateModule(0.1f);  // half way
    EXPECT_NEAR(prop.transform().LocalEulerAngles().y, 45.0f, 0.5f);
    engine.UpdateModule(0.2f);  // a factor of 1 completes the turn
    EXPECT_NEAR(prop.transform().LocalEulerAngles().y, 90.0f, 0.01f);
}

}  // namespace
}  // namespace dg::test
