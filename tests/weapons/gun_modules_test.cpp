/*
 * Drives gun modules with chosen time steps and reads back what they did: bullet records,
 * soldiers' targets, mob health or the rocket pool's idle count. The fixture passes a small stat
 * table to the modules, and Gun creates a started module that searches the mob layer. Time reaches
 * a gun only through the argument of UpdateModule, as no test here steps whole frames. Record
 * indices follow firing order, which is how a test picks out one soldier's bullet.
 */
#include <cmath>

#include "platform/scene/game_object.h"
#include "weapon_scene.h"
#include "weapons/flame_thrower_module.h"
#include "weapons/forward_turret_module.h"
#include "weapons/rocket_module.h"
#include "weapons/stormtrooper_module.h"
#include "weapons/tank_module.h"

namespace dg::test {
namespace {

using T = UnitUpgradeType;

UnitLevelTable Units() {
    UnitLevelTable u;
    // The first row holds starting values and the second a change in percent: a TIMER of 1 with
    // -50 gives a period of 0.5 seconds.
    u.units["ForwardTurret"] = {
        {{T::TIMER, 1}, {T::DAMAGE, 4}, {T::BULLET_RANGE, 1.9f}, {T::SPEED, 90}},
        {{T::TIMER, -50}}};
    // The fraction matters: the rocket test expects 3 launches from 3.7, and a whole number would
    // not show the truncation.
    u.units["Rocket"] = {{{T::RANGE, 8}, {T::TIMER, 1}, {T::DAMAGE, 20}, {T::COUNT, 3.7f}}};
    u.units["Stormtrooper"] = {{{T::RANGE, 20}, {T::TIMER, 1}, {T::DAMAGE, 5}}};
    u.units["Tank"] = {{{T::RANGE, 20}, {T::TIMER, 1}, {T::DAMAGE, 5}, {T::BULLET_RANGE, 1.9f}}};
    u.units["FlameThrower"] = {{{T::RANGE, 10}, {T::TIMER, 0.5f}, {T::DAMAGE, 4}}};
    return u;
}

struct GunModules : WeaponScene {
    GunModules() : WeaponScene(Units()) { AddWeapons(20); }
};

TEST_F(GunModules, FiresEveryPeriodAndAnUpgradeRestartsTheCountdownAtFullHealth) {
    auto& gun = Gun<ForwardTurretModule>("ForwardTurret");
    ASSERT_EQ(gun.soldiers.size(), 2u);
    for (int i = 0; i < 3; ++i)
        gun.UpdateModule(0.25f);
    EXPECT_EQ(InFlight(), 0);
    gun.UpdateModule(0.25f);  // no enemy anywhere: it fires all the same
    EXPECT_EQ(InFlight(), 2);
    // Half of the next period is now used up. The upgrade must not credit it: with 0.5 seconds
    // already counted against the new period of 0.5, the very next step would fire.
    gun.UpdateModule(0.25f);
    gun.UpdateModule(0.25f);

    gun.health = 10;
    gun.GetComponent<UpgradeUnit>()->Upgrade();  // period 0.5, from the full period
    EXPECT_EQ(gun.Health(), gun.StockHealth());
    EXPECT_FLOAT_EQ(gun.timer, 0.5f);
    gun.UpdateModule(0.25f);
    EXPECT_EQ(InFlight(), 2);
    gun.UpdateModule(0.25f);
    EXPECT_EQ(InFlight(), 4);
}

TEST_F(GunModules, ForwardTurretShootsAlongItsSpunBarrels) {
    auto& gun = Gun<ForwardTurretModule>("ForwardTurret");
    // The same step also completes the period, so the turn must be applied before the shot; fired
    // first, the bullets would still leave along +z.
    gun.UpdateModule(1.0f);  // 90 degrees a second: the barrels now face +x
    ASSERT_EQ(InFlight(), 2);
    for (int i = 0; i < 2; ++i) {
        const Vector3 v = bullets->VelocityOf(i);
        EXPECT_NEAR(v.x, gun.speed, 1e-3f);
        EXPECT_NEAR(v.z, 0.0f, 1e-3f);
    }
}

TEST_F(GunModules, BulletRangeIsWholeUnitsForTheTurretAndKeptForTheTank) {
    auto& turret = Gun<ForwardTurretModule>("ForwardTurret");
    turret.UpdateModule(1.0f);
    EXPECT_FLOAT_EQ(bullets->RangeOf(0), 1.0f);

    MobAt({0, 0, 10});
    auto& tank = Gun<TankModule>("Tank", {20, 0, 0});
    // From x = 20 the mob would be sqrt(20 × 20 + 10 × 10) = 22.4 units away, beyond the tank's
    // range of 20; from the origin it is 10.
    tank.transform().SetPosition({0, 0, 0});
    tank.UpdateModule(1.0f);
    EXPECT_FLOAT_EQ(bullets->RangeOf(2), 1.9f);
}

TEST_F(GunModules, StormtrooperAimsSoldierZeroAtTheClosestAndTheOthersByQueryOrder) {
    auto& gun = Gun<StormtrooperModule>("Stormtrooper");
    ASSERT_EQ(gun.soldiers.size(), 3u);
    MobHandler& far = MobAt({0, 0, -8});  // first in query order
    gun.UpdateModule(1.0f);
    for (const Ref<Soldier>& s : gun.soldiers)
        EXPECT_EQ(s->Target(), &far.transform());
    EXPECT_EQ(InFlight(), 3);

    MobHandler& near = MobAt({0, 0, 5});
    gun.UpdateModule(1.0f);
    // Past soldier 0, these targets fit soldier i taking mob i modulo the number found: soldier 1
    // gets mob 1 (near), soldier 2 wraps to mob 0 (far).
    EXPECT_EQ(gun.soldiers[0]->Target(), &near.transform());
    EXPECT_EQ(gun.soldiers[1]->Target(), &near.transform());
    EXPECT_EQ(gun.soldiers[2]->Target(), &far.transform());
    EXPECT_EQ(InFlight(), 6);
}

TEST_F(GunModules, AimedBulletsReachTheAimPointInOneOverSpeedWhateverTheDistance) {
    auto& gun = Gun<StormtrooperModule>("Stormtrooper");
    const Vector3 m = gun.soldiers[0]->GetBulletPosition();
    MobHandler& mob = MobAt(m + Vector3(0, 0, 10));
    gun.UpdateModule(1.0f);
    mob.transform().SetPosition(m + Vector3(0, 0, 5));
    gun.UpdateModule(1.0f);
    const Vector3 v10 = bullets->VelocityOf(0);
    const Vector3 v5 = bullets->VelocityOf(3);  // soldier 0 again, second tick
    // The velocity is the offset to the aim point times gun.speed, so 10 units are flown at twice
    // the pace of 5 and take equally long.
    EXPECT_NEAR(v10.Magnitude(), 2.0f * v5.Magnitude(), 1e-3f);
    EXPECT_NEAR(v5.Magnitude() / gun.speed, 5.0f, 1e-3f);  // 5 units in 1 / speed seconds
}

TEST_F(GunModules, AMobInsideTwoFlameBoxesIsHurtTwicePerPeriod) {
    auto& gun = Gun<FlameThrowerModule>("FlameThrower");
    // A second nozzle with its flame where the first one's is.
    Soldier& first = *gun.soldiers[0];
    GameObject& second = scene().CreateObject("Soldier", first.transform().Parent());
    second.transform().SetLocalPosition(first.transform().LocalPosition());
    second.AddComponent<Soldier>();
    Transform& box = *first.transform().Find("FlameBox");
    GameObject& flame = scene().CreateObject("FlameBox", &second.transform());
    flame.transform().SetLocalPosition(box.LocalPosition());
    flame.transform().SetLocalScale(box.LocalScale());
    flame.AddComponent<BoxCollider>().isTrigger = true;
    // Applying level 0 makes the module pick up the nozzle added after its start, as the next
    // assertion checks.
    gun.GetComponent<UpgradeUnit>()->Upgrade(0);
    ASSERT_EQ(gun.soldiersColliders.size(), 2u);

    MobHandler& inside = MobAt(box.Position());
    MobHandler& aside = MobAt({6, 0, 0});  // in range, outside both flames
    gun.UpdateModule(0.5f);
    // Each box deals its own 4 damage: 100 - 2 × 4 = 92.
    EXPECT_FLOAT_EQ(inside.CurrentHealth(), 92.0f);
    EXPECT_FLOAT_EQ(aside.CurrentHealth(), 100.0f);
    EXPECT_EQ(InFlight(), 0);  // flames fire no bullets
}

TEST_F(GunModules, RocketModuleLaunchesItsTruncatedCountEachPeriodWithinRange) {
    auto& gun = Gun<RocketModule>("Rocket");
    EXPECT_EQ(gun.count, 3);
    BulletPool& pool = Pool(BulletPoolManager::ROCKET_POOL);
    const int idle = pool.IdleCount();
    gun.UpdateModule(1.0f);
    EXPECT_EQ(pool.IdleCount(), idle - 3);
    // The bounds are 80 and 100 percent of the range of 8, so points must lie 6.4 to 8 units out.
    for (const Vector3& p : gun.GetPoints(20, {}, 80, 100)) {
        const float r = p.Magnitude();
        EXPECT_GE(r, 0.8f * 8 - 1e-4f);
        EXPECT_LE(r, 8 + 1e-4f);
        EXPECT_GT(p.z, 0.0f);  // ahead, around +z
        EXPECT_EQ(p.y, 0.0f);
    }
}

}  // namespace
}  // namespace dg::test
