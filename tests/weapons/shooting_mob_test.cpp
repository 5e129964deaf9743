/*
 * Checks that a shooting mob hits a module in reach for twice its contact damage, and that its
 * timer keeps running when it has no target or no bullet to fire.
 */
#include "weapons/shooting_mob_behaviour.h"

#include "../weapons/weapon_scene.h"

namespace dg::test {
namespace {

using ShootingMob = WeaponScene;

TEST_F(ShootingMob, FiresBulletsOfTwiceItsContactDamageAtTheCraft) {
    AddWeapons(4);
    TargetModule& module = Target({0, 0, 5});
    SpawnFrom(weapons.ShootingMobTemplate(), {0, 0, 0}, 10, 3);
    Frames(1);
    ASSERT_EQ(InFlight(), 1);
    EXPECT_FLOAT_EQ(bullets->DamageOf(0), 6.0f);
    const int32_t before = module.Health();
    for (int i = 0; i < 90 && InFlight() > 0; ++i)
        Frames(1);
    EXPECT_EQ(module.Health(), before - 6);
}

TEST_F(ShootingMob, WithoutTargetOrBulletsItStillChecksEveryPeriod) {
    for (int visuals : {10, 0}) {  // nothing in range; a target but an empty pool
        // Each pass makes new pools and records and repoints the fixture at them, so InFlight
        // reads only the current pass's bullets.
        AddWeapons(4, visuals);
        if (visuals == 0) Target({0, 0, 5});
        MobHandler& mob = SpawnFrom(weapons.ShootingMobTemplate(), {0, 0, 0}, 10, 3);
        auto& body = *dynamic_cast<ShootingMobBehaviour*>(mob.Behaviour());
        body.range = visuals == 0 ? 14.0f : 1.0f;
        Frames(1);
        // The first frame already restarts the timer at the full period although nothing was
        // fired; the 60 frames after it take off one second.
        EXPECT_NEAR(body.Timer(), body.timeToShoot, 1e-5f);
        Frames(60);
        EXPECT_NEAR(body.Timer(), body.timeToShoot - 1.0f, 1e-3f);
        EXPECT_EQ(InFlight(), 0);
        mob.SilentDestroy();  // its slot is free for the next pass's mob
        Frames(1);
    }
}

}  // namespace
}  // namespace dg::test
