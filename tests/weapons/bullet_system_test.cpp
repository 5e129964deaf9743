#include "weapons/bullet_system.h"

#include "weapon_scene.h"
#include "weapons/bullet_handler.h"

namespace dg::test {
namespace {

using Bullets = WeaponScene;

constexpr int PLAIN = BulletPoolManager::STORM_TROOPER_POOL;
constexpr int AREA = BulletPoolManager::TANK_POOL;

BulletShot Shot(int pool, Vector3 from, Vector3 dir, float speed, float damage, float knockback = 0,
                float range = 0, int layer = GameLayers::PLAYER_BULLETS) {
    return {pool, from, dir, speed, damage, knockback, range, layer};
}

TEST_F(Bullets, RecordsAreMadeAtStartFreeAndInactive) {
    AddWeapons(4);
    ASSERT_TRUE(bullets->Generated());
    ASSERT_EQ(bullets->Bullets().size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const BulletData& d = bullets->Bullets()[static_cast<size_t>(i)];
        EXPECT_EQ(d.index, i);
        EXPECT_TRUE(d.bulletHandler->idle);
        EXPECT_FALSE(d.bulletTransform->gameObject().ActiveSelf());
    }
}

TEST_F(Bullets, TwoShotsInOneStepTakeTwoRecordsAndFlyAlongTheirVelocity) {
    AddWeapons(4);
    ASSERT_TRUE(bullets->Fire(Shot(PLAIN, {0, 0, 0}, {0, 0, 1}, 6, 5)));
    ASSERT_TRUE(bullets->Fire(Shot(PLAIN, {2, 0, 0}, {1, 0, 0}, 3, 5)));
    EXPECT_EQ(InFlight(), 2);
    EXPECT_EQ(bullets->VelocityOf(1), Vector3(3, 0, 0));
    Frames(30);
    const Vector3 a = bullets->Bullets()[0].bulletTransform->Position();
    const Vector3 b = bullets->Bullets()[1].bulletTransform->Position();
    EXPECT_NEAR(a.z, 3.0f, 1e-3f);
    EXPECT_NEAR(b.x, 3.5f, 1e-3f);
    EXPECT_NEAR(bullets->PositionOf(0).z, 3.0f, 1e-3f);
    // It faces where it flies.
    EXPECT_NEAR(bullets->Bullets()[1].bulletTransform->Forward().x, 1.0f, 1e-4f);
}

TEST_F(Bullets, HitOnMobDealsDamagePushesHorizontallyAndRetiresTheBullet) {
    AddWeapons(4);
    MobHandler& mob = MobAt({0, 0, 3});
    BulletPool& pool = Pool(PLAIN);
    const int idle = pool.IdleCount();
    ASSERT_TRUE(bullets->Fire(Shot(PLAIN, {0, 0, 0}, {0, 0.5f, 2}, 4, 7.5f, 0.25f)));
    const BulletData& d = bullets->Bullets()[0];
    BulletBehaviour* visual = d.bulletHandler->Behaviour();
    ASSERT_NE(visual, nullptr);
    EXPECT_EQ(visual->transform().Parent(), d.bulletTransform.get());
    for (int i = 0; i < 40 && !d.bulletHandler->idle; ++i)
        Frames(1);

    EXPECT_FLOAT_EQ(mob.CurrentHealth(), 92.5f);
    EXPECT_TRUE(d.bulletHandler->idle);
    EXPECT_FALSE(d.bulletTransform->gameObject().ActiveSelf());
    EXPECT_FALSE(visual->gameObject().ActiveSelf());
    EXPECT_EQ(visual->transform().Parent(), &pool.transform());
    EXPECT_EQ(pool.IdleCount(), idle);
    // Knock-back 0.25 x the stored direction with its height dropped: 0.5 units further on z.
    EXPECT_EQ(d.bulletHandler->Direction(), Vector3(0, 0, 2));
    EXPECT_NEAR(mob.transform().Position().z, 3.5f, 1e-4f);
    EXPECT_NEAR(mob.transform().Position().y, 0.0f, 1e-6f);
}

TEST_F(Bullets, MobBulletOnAModuleDealsTruncatedDamageWithoutTheVisualEffect) {
    AddWeapons(4);
    TargetModule& module = Target({0, 0, 3});
    const int32_t before = module.Health();
    ASSERT_TRUE(
        bullets->Fire(Shot(AREA, {0, 0, 0}, {0, 0, 1}, 10, 6.9f, 0, 5, GameLayers::MOB_BULLETS)));
    MobHandler& bystander = MobAt({0, 0, 5.5f});  // inside the would-be blast, off the module
    Frames(30);
    EXPECT_EQ(module.Health(), before - 6);
    EXPECT_FLOAT_EQ(bystander.CurrentHealth(), 100.0f);
    EXPECT_EQ(InFlight(), 0);
    EXPECT_EQ(explosionPool->IdleCount(), 5);
}

TEST_F(Bullets, AreaBulletHitDealsTheRecordDamageThenTheBlastToEveryMobInRange) {
    AddWeapons(4);
    MobHandler& hit = MobAt({0, 0, 3});
    MobHandler& near = MobAt({1.5f, 0, 3.5f});
    MobHandler& far = MobAt({6, 0, 3});
    ASSERT_TRUE(bullets->Fire(Shot(AREA, {0, 0, 0}, {0, 0, 1}, 10, 10, 0, 2.5f)));
    Frames(30);
    EXPECT_FLOAT_EQ(hit.CurrentHealth(), 80.0f);   // direct hit and blast
    EXPECT_FLOAT_EQ(near.CurrentHealth(), 90.0f);  // blast only
    EXPECT_FLOAT_EQ(far.CurrentHealth(), 100.0f);
    EXPECT_EQ(explosionPool->IdleCount(), 4);
}

TEST_F(Bullets, WithNoFreeRecordTheShotIsSkippedAndTheVisualStaysInItsPool) {
    AddWeapons(1, 3);
    BulletPool& pool = Pool(PLAIN);
    ASSERT_TRUE(bullets->Fire(Shot(PLAIN, {}, {0, 0, 1}, 1, 1)));
    EXPECT_EQ(pool.IdleCount(), 2);
    EXPECT_FALSE(bullets->Fire(Shot(PLAIN, {}, {0, 0, 1}, 1, 1)));
    EXPECT_EQ(pool.IdleCount(), 2);
    for (BulletBehaviour* idle : {pool.Pop(), pool.Pop()}) {
        ASSERT_NE(idle, nullptr);
        EXPECT_NE(idle, bullets->Bullets()[0].bulletHandler->Behaviour());
    }
}

// Freed records are found again, lowest index first, over many words of the free list.
TEST_F(Bullets, AShotTakesTheLowestFreeRecord) {
    AddWeapons(130, 140);
    for (int i = 0; i < 130; ++i)
        ASSERT_TRUE(bullets->Fire(Shot(PLAIN, {}, {0, 0, 1}, 1, 1)));
    EXPECT_FALSE(bullets->Fire(Shot(PLAIN, {}, {0, 0, 1}, 1, 1)));
    for (int freed : {100, 3, 129})
        bullets->Bullets()[static_cast<size_t>(freed)].bulletHandler->ResetBullet();
    EXPECT_EQ(bullets->InFlight(), 127);
    for (int expected : {3, 100, 129}) {
        ASSERT_EQ(bullets->GetBullet(), &bullets->Bullets()[static_cast<size_t>(expected)]);
        ASSERT_TRUE(bullets->Fire(Shot(PLAIN, {}, {0, 0, 1}, 1, 1)));
    }
    EXPECT_EQ(bullets->GetBullet(), nullptr);
    EXPECT_EQ(bullets->InFlight(), 130);
}

TEST_F(Bullets, WithAnEmptyPoolNoRecordIsTaken) {
    AddWeapons(2, 0);
    EXPECT_FALSE(bullets->Fire(Shot(PLAIN, {}, {0, 0, 1}, 1, 1)));
    EXPECT_EQ(InFlight(), 0);
}

TEST_F(Bullets, PausedBulletsStandStillButAgeAndRetireOnTheFourteenthPass) {
    AddWeapons(2);  // the first ageing pass ran at start
    ASSERT_TRUE(bullets->Fire(Shot(PLAIN, {0, 0, 0}, {0, 0, 1}, 5, 1)));
    const BulletHandler& h = *bullets->Bullets()[0].bulletHandler;
    GameConfig::SetPause(engine, true);
    Frames(13 * 30);  // 13 passes: 2 - 13 x 0.15 = 0.05 is left
    EXPECT_FALSE(h.idle);
    EXPECT_NEAR(h.Timer(), 0.05f, 1e-4f);
    EXPECT_EQ(bullets->Bullets()[0].bulletTransform->Position(), Vector3::Zero());
    Frames(30);
    EXPECT_TRUE(h.idle);
    // An idle record keeps ageing without effect; firing sets its life back.
    const float idle = bullets->Bullets()[1].bulletHandler->Timer();
    EXPECT_LT(idle, -2.0f);
    GameConfig::SetPause(engine, false);
    ASSERT_TRUE(bullets->Fire(Shot(PLAIN, {}, {0, 0, 1}, 5, 1)));
    EXPECT_FLOAT_EQ(bullets->Bullets()[0].bulletHandler->Timer(), 2.0f);
}

}  // namespace
}  // namespace dg::test
