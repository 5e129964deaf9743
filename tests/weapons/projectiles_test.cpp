/*
 * Launches a rocket and a bomb by hand and sets off one blast directly, then checks their paths,
 * the damage and push on mobs, and how many effects left the explosion pool of five. The rocket
 * and the bomb are initialized with the pool they belong to and advanced frame by frame until they
 * switch themselves off.
 */
#include <algorithm>

#include "weapon_scene.h"
#include "weapons/aoe_bullet.h"
#include "weapons/bomb.h"
#include "weapons/rocket.h"

namespace dg::test {
namespace {

struct Projectiles : WeaponScene {
    Projectiles() { AddWeapons(4, 4, 5); }
};

TEST_F(Projectiles, RocketArcsFromAboutOneAndAHalfToItsPeakAndLandsWithTwoExplosions) {
    BulletPool& pool = Pool(BulletPoolManager::ROCKET_POOL);
    auto* rocket = dynamic_cast<Rocket*>(pool.Pop());
    ASSERT_NE(rocket, nullptr);
    MobHandler& mob = MobAt({10, 0, 0});
    rocket->Initialize({0, 0, 0}, {10, 0, 0}, 5, 20, &pool);
    rocket->transform().SetLocalPosition({0, 0, 0});
    EXPECT_FLOAT_EQ(rocket->Height(), 7.5f);  // 0.3 x (10 / 2)^2

    Frames(1);
    EXPECT_NEAR(rocket->transform().Position().y, 1.5f, 0.3f);
    float peak = 0.0f;
    // The cap of 600 frames, ten seconds, makes a rocket that never lands fail the test instead of
    // hanging it.
    for (int i = 0; i < 600 && rocket->gameObject().ActiveSelf(); ++i) {
        peak = std::max(peak, rocket->transform().Position().y);
        Frames(1);
    }
    EXPECT_NEAR(peak, 7.5f, 0.05f);
    EXPECT_FALSE(rocket->gameObject().ActiveSelf());
    EXPECT_NEAR(rocket->transform().Position().y, 0.0f, 0.1f);
    EXPECT_EQ(explosionPool->IdleCount(), 3);  // the landing and the blast
    EXPECT_FLOAT_EQ(mob.CurrentHealth(), 80.0f);
    EXPECT_NEAR(mob.transform().Position().x, 10.0f, 1e-5f);  // no knock-back
}

TEST_F(Projectiles, BlastPushesAwayFromTheCentreByAtMostOneUnitAndNotAtTheCentre) {
    // The tank's kind flies as rows: its blast is the pool's one idle copy.
    auto* blast = dynamic_cast<AOEBullet*>(Pool(BulletPoolManager::TANK_POOL).Effect());
    ASSERT_NE(blast, nullptr);
    MobHandler& centre = MobAt({0, 0, 0});
    MobHandler& side = MobAt({2, 1, 0});
    blast->TouchMob({0, 0, 0}, 5, 3, true, "Rocket");
    EXPECT_EQ(centre.transform().Position(), Vector3::Zero());
    const Vector3 moved = side.transform().Position() - Vector3(2, 1, 0);
    // The push is the unit vector away from the centre with its height dropped: 2 / sqrt(5) =
    // 0.894 in x, so a mob off the ground moves less than one unit.
    EXPECT_NEAR(moved.x, 2.0f / Vector3(2, 1, 0).Magnitude(), 1e-5f);
    EXPECT_EQ(moved.y, 0.0f);
    EXPECT_LE(moved.Magnitude(), 1.0f + 1e-5f);
    EXPECT_FLOAT_EQ(side.CurrentHealth(), 95.0f);
    // One effect per blast, not per mob hit: 5 - 1 = 4.
    EXPECT_EQ(explosionPool->IdleCount(), 4);
}

TEST_F(Projectiles, BombEasesTowardItsEndAndExplodesWithinATenth) {
    BulletPool& pool = Pool(BulletPoolManager::TANK_POOL);
    GameObject& go = scene().CreateObject("Bomb", &pool.transform());
    Bomb& bomb = go.AddComponent<Bomb>();
    bomb.mask = LayerMask::MaskOf(GameLayers::MOBS);
    MobHandler& mob = MobAt({0, 0, 4});
    bomb.Initialize({0, 0, 4}, 6, 30, &pool);
    Frames(1);
    EXPECT_NEAR(go.transform().Position().z, 0.4f, 1e-4f);  // a tenth of the way
    // Covering a tenth of the remaining way each frame, 4 units shrink below 0.1 after about 36
    // frames, well inside the cap of 100.
    for (int i = 0; i < 100 && go.ActiveSelf(); ++i)
        Frames(1);
    EXPECT_FALSE(go.ActiveSelf());
    EXPECT_FLOAT_EQ(mob.CurrentHealth(), 70.0f);
}

}  // namespace
}  // namespace dg::test
