#include "weapons/bullet_system.h"

#include "platform/physics/trigger_rows.h"
#include "weapon_scene.h"

namespace dg::test {
namespace {

using Bullets = WeaponScene;

constexpr int PLAIN = BulletPoolManager::STORM_TROOPER_POOL;
constexpr int AREA = BulletPoolManager::TANK_POOL;

BulletShot Shot(int pool, Vector3 from, Vector3 dir, float speed, float damage, float knockback = 0,
                float range = 0, int layer = GameLayers::PLAYER_BULLETS) {
    return {pool, from, dir, speed, damage, knockback, range, layer};
}

TEST_F(Bullets, RecordsAreMadeAtStartFreeAndOutOfContacts) {
    AddWeapons(4);
    ASSERT_TRUE(bullets->Generated());
    ASSERT_EQ(bullets->Capacity(), 4);
    EXPECT_EQ(InFlight(), 0);
    EXPECT_EQ(bullets->FreeRecord(), 0);
    // No block until a shot is fired on its layer.
    EXPECT_EQ(bullets->RowsOf(GameLayers::PLAYER_BULLETS), nullptr);
    EXPECT_FALSE(bullets->Flying(-1));
    EXPECT_FALSE(bullets->Flying(4));
    EXPECT_FALSE(bullets->Retire(4));
}

TEST_F(Bullets, TwoShotsInOneStepTakeTwoRecordsAndFlyAlongTheirVelocity) {
    AddWeapons(4);
    ASSERT_TRUE(bullets->Fire(Shot(PLAIN, {0, 0, 0}, {0, 0, 1}, 6, 5)));
    ASSERT_TRUE(bullets->Fire(Shot(PLAIN, {2, 0, 0}, {1, 0, 0}, 3, 5)));
    EXPECT_EQ(InFlight(), 2);
    EXPECT_EQ(bullets->VelocityOf(1), Vector3(3, 0, 0));
    Frames(30);
    const Vector3 a = bullets->PositionOf(0);
    const Vector3 b = bullets->PositionOf(1);
    EXPECT_NEAR(a.z, 3.0f, 1e-3f);
    EXPECT_NEAR(b.x, 3.5f, 1e-3f);
    // The row, the record and its visual are at the very same point.
    const TriggerRows& rows = *bullets->RowsOf(GameLayers::PLAYER_BULLETS);
    for (int i : {0, 1}) {
        EXPECT_TRUE(rows.Enabled(static_cast<uint32_t>(i)));
        EXPECT_EQ(rows.Centers()[static_cast<size_t>(i)], bullets->PositionOf(i));
        EXPECT_EQ(bullets->VisualOf(i)->transform().Position(), bullets->PositionOf(i));
    }
    EXPECT_EQ(rows.EnabledCount(), 2u);
    // Its visual faces where it flies.
    EXPECT_NEAR(bullets->VisualOf(1)->transform().Forward().x, 1.0f, 1e-4f);
}

// Shots are placed as children of the system's object would be: set as a world point, read
// back from the local one, whatever the object's pose.
TEST_F(Bullets, ShotsUnderAMovedSystemFlyInTheWorld) {
    AddWeapons(2);
    bullets->transform().SetPosition({10, 0, 0});
    bullets->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    ASSERT_TRUE(bullets->Fire(Shot(PLAIN, {1, 0, 1}, {0, 0, 1}, 6, 5)));
    const Vector3 local = bullets->transform().InverseTransformPoint({1, 0, 1});
    EXPECT_EQ(bullets->PositionOf(0), bullets->transform().TransformPoint(local));
    Frames(30);
    EXPECT_NEAR(bullets->PositionOf(0).x, 1.0f, 1e-3f);
    EXPECT_NEAR(bullets->PositionOf(0).z, 4.0f, 1e-3f);
    EXPECT_EQ(bullets->VisualOf(0)->transform().Position(), bullets->PositionOf(0));
}

TEST_F(Bullets, HitOnMobDealsDamagePushesHorizontallyAndRetiresTheBullet) {
    AddWeapons(4);
    MobHandler& mob = MobAt({0, 0, 3});
    BulletPool& pool = Pool(PLAIN);
    const int idle = pool.IdleCount();
    ASSERT_TRUE(bullets->Fire(Shot(PLAIN, {0, 0, 0}, {0, 0.5f, 2}, 4, 7.5f, 0.25f)));
    BulletBehaviour* visual = bullets->VisualOf(0);
    ASSERT_NE(visual, nullptr);
    EXPECT_EQ(visual->transform().Parent(), &bullets->transform());
    for (int i = 0; i < 40 && bullets->Flying(0); ++i)
        Frames(1);

    EXPECT_FLOAT_EQ(mob.CurrentHealth(), 92.5f);
    EXPECT_FALSE(bullets->Flying(0));
    EXPECT_FALSE(bullets->RowsOf(GameLayers::PLAYER_BULLETS)->Enabled(0));
    EXPECT_EQ(bullets->VisualOf(0), nullptr);
    EXPECT_FALSE(visual->gameObject().ActiveSelf());
    EXPECT_EQ(visual->transform().Parent(), &pool.transform());
    EXPECT_EQ(pool.IdleCount(), idle);
    // Knock-back 0.25 x the stored direction with its height dropped: 0.5 units further on z.
    EXPECT_EQ(bullets->DirectionOf(0), Vector3(0, 0, 2));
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
        EXPECT_NE(idle, bullets->VisualOf(0));
    }
}

// Freed records are found again, lowest index first, over many words of the free list.
TEST_F(Bullets, AShotTakesTheLowestFreeRecord) {
    AddWeapons(130, 140);
    for (int i = 0; i < 130; ++i)
        ASSERT_TRUE(bullets->Fire(Shot(PLAIN, {}, {0, 0, 1}, 1, 1)));
    EXPECT_FALSE(bullets->Fire(Shot(PLAIN, {}, {0, 0, 1}, 1, 1)));
    for (int freed : {100, 3, 129})
        ASSERT_TRUE(bullets->Retire(freed));
    EXPECT_FALSE(bullets->Retire(3));  // once only
    EXPECT_EQ(bullets->InFlight(), 127);
    EXPECT_EQ(InFlight(), 127);
    for (int expected : {3, 100, 129}) {
        ASSERT_EQ(bullets->FreeRecord(), expected);
        ASSERT_TRUE(bullets->Fire(Shot(PLAIN, {}, {0, 0, 1}, 1, 1)));
        EXPECT_TRUE(bullets->Flying(expected));
    }
    EXPECT_EQ(bullets->FreeRecord(), -1);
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
    GameConfig::SetPause(engine, true);
    Frames(13 * 30);  // 13 passes: 2 - 13 x 0.15 = 0.05 is left
    EXPECT_TRUE(bullets->Flying(0));
    EXPECT_NEAR(bullets->TimerOf(0), 0.05f, 1e-4f);
    EXPECT_EQ(bullets->PositionOf(0), Vector3::Zero());
    Frames(30);
    EXPECT_FALSE(bullets->Flying(0));
    EXPECT_FALSE(bullets->RowsOf(GameLayers::PLAYER_BULLETS)->Enabled(0));
    // An idle record keeps ageing without effect; firing sets its life back.
    EXPECT_LT(bullets->TimerOf(1), -2.0f);
    GameConfig::SetPause(engine, false);
    ASSERT_TRUE(bullets->Fire(Shot(PLAIN, {}, {0, 0, 1}, 5, 1)));
    EXPECT_FLOAT_EQ(bullets->TimerOf(0), 2.0f);
}

// A shot on two mobs at once hits the first it is told of and is gone for the second, which
// still hears of the contact.
TEST_F(Bullets, AShotOverlappingTwoMobsHitsOnlyOne) {
    AddWeapons(2);
    MobHandler& first = MobAt({0, 0, 3});
    MobHandler& second = MobAt({0, 0, 3});
    ASSERT_TRUE(bullets->Fire(Shot(PLAIN, {0, 0, 0}, {0, 0, 1}, 10, 10)));
    Frames(30);
    EXPECT_FALSE(bullets->Flying(0));
    EXPECT_FLOAT_EQ(first.CurrentHealth() + second.CurrentHealth(), 190.0f);
}

// A shot's row follows its layer: enabled in that block only, and freed back for any other.
TEST_F(Bullets, ARecordFliesInTheBlockOfItsLayerOnly) {
    AddWeapons(2);
    ASSERT_TRUE(bullets->Fire(Shot(PLAIN, {}, {0, 0, 1}, 1, 1, 0, 0, GameLayers::MOB_BULLETS)));
    ASSERT_TRUE(bullets->Retire(0));
    ASSERT_TRUE(bullets->Fire(Shot(PLAIN, {}, {0, 0, 1}, 1, 1)));
    EXPECT_EQ(bullets->LayerOf(0), GameLayers::PLAYER_BULLETS);
    EXPECT_TRUE(bullets->RowsOf(GameLayers::PLAYER_BULLETS)->Enabled(0));
    EXPECT_FALSE(bullets->RowsOf(GameLayers::MOB_BULLETS)->Enabled(0));
    // A late call naming the old block leaves the new shot alone.
    EXPECT_FALSE(bullets->RetireRow(*bullets->RowsOf(GameLayers::MOB_BULLETS), 0));
    EXPECT_TRUE(bullets->Flying(0));
    EXPECT_TRUE(bullets->RetireRow(*bullets->RowsOf(GameLayers::PLAYER_BULLETS), 0));
    EXPECT_FALSE(bullets->RetireRow(*bullets->RowsOf(GameLayers::PLAYER_BULLETS), 0));
    ASSERT_TRUE(bullets->Fire(Shot(PLAIN, {}, {0, 0, 1}, 1, 1)));
    // A layer out of range fires nothing and takes no visual.
    BulletPool& pool = Pool(PLAIN);
    const int idle = pool.IdleCount();
    for (int layer : {-1, 32})
        EXPECT_FALSE(bullets->Fire(Shot(PLAIN, {}, {0, 0, 1}, 1, 1, 0, 0, layer)));
    EXPECT_EQ(pool.IdleCount(), idle);
    EXPECT_EQ(InFlight(), 1);
}

// Shots leave the contacts with the system's object and come back with it, still flying.
TEST_F(Bullets, ShotsLeaveAndComeBackWithTheSystemsObject) {
    AddWeapons(2);
    ASSERT_TRUE(bullets->Fire(Shot(PLAIN, {}, {0, 0, 1}, 1, 1)));
    const TriggerRows& rows = *bullets->RowsOf(GameLayers::PLAYER_BULLETS);
    bullets->gameObject().SetActive(false);
    EXPECT_EQ(rows.EnabledCount(), 0u);
    EXPECT_TRUE(bullets->Flying(0));
    bullets->gameObject().SetActive(true);
    EXPECT_TRUE(rows.Enabled(0));
    EXPECT_EQ(rows.EnabledCount(), 1u);
}

}  // namespace
}  // namespace dg::test
