#include "weapons/bullet_system.h"

#include "platform/physics/trigger_rows.h"
#include "platform/render/mesh_rows.h"
#include "weapon_scene.h"
#include "weapons/aoe_bullet.h"

namespace dg::test {
namespace {

using Bullets = WeaponScene;

constexpr int PLAIN = BulletPoolManager::STORM_TROOPER_POOL;
constexpr int AREA = BulletPoolManager::TANK_POOL;

BulletShot Shot(int pool, Vector3 from, Vector3 dir, float speed, float damage, float knockback = 0,
                float range = 0, int layer = GameLayers::PLAYER_BULLETS) {
    return {pool, from, dir, speed, damage, knockback, range, layer};
}

uint16_t LookOf(const BulletSystem& bullets, int index) {
    return bullets.Drawn()->Looks()[static_cast<size_t>(index)];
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
    // The contact row, the record and its drawn row are at the very same point.
    const TriggerRows& rows = *bullets->RowsOf(GameLayers::PLAYER_BULLETS);
    const MeshRows& drawn = *bullets->Drawn();
    for (int i : {0, 1}) {
        const auto at = static_cast<size_t>(i);
        EXPECT_TRUE(rows.Enabled(static_cast<uint32_t>(i)));
        EXPECT_EQ(rows.Centers()[at], bullets->PositionOf(i));
        EXPECT_EQ(drawn.Positions()[at], bullets->PositionOf(i));
        EXPECT_EQ(drawn.Scales()[at], 1.0f);
        EXPECT_EQ(bullets->VisualOf(i), nullptr);  // a plain kind makes no copy
    }
    EXPECT_EQ(rows.EnabledCount(), 2u);
    // Its row faces where it flies, in the plain kind's look.
    EXPECT_NEAR((drawn.Rotations()[1] * Vector3::Forward()).x, 1.0f, 1e-4f);
    ASSERT_NE(drawn.ShapesOf(0), nullptr);
    EXPECT_EQ(drawn.looks[LookOf(*bullets, 0)], weapons.BulletLook(PLAIN));
    EXPECT_EQ(LookOf(*bullets, 0), LookOf(*bullets, 1));
    EXPECT_EQ(LookOf(*bullets, 2), MeshRows::HIDDEN);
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
    EXPECT_EQ(bullets->Drawn()->Positions()[0], bullets->PositionOf(0));
}

TEST_F(Bullets, HitOnMobDealsDamagePushesHorizontallyAndRetiresTheBullet) {
    AddWeapons(4);
    MobHandler& mob = MobAt({0, 0, 3});
    BulletPool& pool = Pool(PLAIN);
    const int idle = pool.IdleVisuals();
    ASSERT_TRUE(bullets->Fire(Shot(PLAIN, {0, 0, 0}, {0, 0.5f, 2}, 4, 7.5f, 0.25f)));
    EXPECT_EQ(pool.IdleVisuals(), idle - 1);
    Vector3 last = bullets->PositionOf(0);
    for (int i = 0; i < 40 && bullets->Flying(0); ++i) {
        // The drawn row follows the shot frame by frame.
        ASSERT_EQ(bullets->Drawn()->Positions()[0], bullets->PositionOf(0));
        last = bullets->PositionOf(0);
        Frames(1);
    }

    EXPECT_FLOAT_EQ(mob.CurrentHealth(), 92.5f);
    EXPECT_FALSE(bullets->Flying(0));
    EXPECT_FALSE(bullets->RowsOf(GameLayers::PLAYER_BULLETS)->Enabled(0));
    // Retired, its row is hidden where it was last drawn and its visual is back in the pool.
    EXPECT_EQ(LookOf(*bullets, 0), MeshRows::HIDDEN);
    EXPECT_EQ(bullets->Drawn()->ShapesOf(0), nullptr);
    EXPECT_GT(last.z, 2.0f);
    EXPECT_EQ(pool.IdleVisuals(), idle);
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

// Three kinds in flight at once: a plain row, an area row (its blast lent by the pool's one
// idle copy, at the shot's point) and a kind drawn by copies, whose copy rides on its record.
TEST_F(Bullets, AnAreaRowAndACopyKindBlastBesideAPlainRow) {
    AddWeapons(4, 3);
    GameObject& extra = scene().CreateObject("BulletPool", &manager->transform());
    BulletPool& copies = extra.AddComponent<BulletPool>();
    copies.templ = weapons.BulletVisual(AREA);
    copies.count = 2;
    manager->bulletPools.emplace_back(&copies);
    scene().FlushStarts();
    const int copyKind = static_cast<int>(manager->bulletPools.size()) - 1;
    EXPECT_EQ(Pool(PLAIN).transform().ChildCount(), 0);
    ASSERT_EQ(Pool(AREA).transform().ChildCount(), 1);
    EXPECT_NE(dynamic_cast<AOEBullet*>(Pool(AREA).Effect()), nullptr);
    EXPECT_EQ(copies.IdleVisuals(), 2);

    struct Lane {
        int pool;
        float x;
        float hit, bystander;  // health after the shot
    };
    const Lane lanes[] = {{PLAIN, 0, 90, 100}, {AREA, 20, 80, 90}, {copyKind, 40, 80, 90}};
    std::vector<std::pair<MobHandler*, MobHandler*>> mobs;
    for (const Lane& lane : lanes) {
        mobs.emplace_back(&MobAt({lane.x, 0, 3}), &MobAt({lane.x + 1.5f, 0, 3.5f}));
        ASSERT_TRUE(bullets->Fire(Shot(lane.pool, {lane.x, 0, 0}, {0, 0, 1}, 10, 10, 0, 2.5f)));
    }
    ASSERT_NE(bullets->VisualOf(2), nullptr);
    EXPECT_EQ(LookOf(*bullets, 2), MeshRows::HIDDEN);
    EXPECT_EQ(copies.IdleVisuals(), 1);
    Frames(5);
    EXPECT_EQ(bullets->VisualOf(2)->transform().Position(), bullets->PositionOf(2));
    EXPECT_NE(LookOf(*bullets, 0), LookOf(*bullets, 1));
    Frames(25);
    EXPECT_EQ(InFlight(), 0);
    for (size_t k = 0; k < mobs.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_FLOAT_EQ(mobs[k].first->CurrentHealth(), lanes[k].hit);
        EXPECT_FLOAT_EQ(mobs[k].second->CurrentHealth(), lanes[k].bystander);
    }
    EXPECT_EQ(explosionPool->IdleCount(), 3);  // one blast each for the two area shots
    EXPECT_EQ(copies.IdleVisuals(), 2);
    EXPECT_EQ(Pool(AREA).IdleVisuals(), 3);
}

TEST_F(Bullets, WithNoFreeRecordTheShotIsSkippedAndTheVisualStaysInItsPool) {
    AddWeapons(1, 3);
    BulletPool& pool = Pool(PLAIN);
    ASSERT_TRUE(bullets->Fire(Shot(PLAIN, {}, {0, 0, 1}, 1, 1)));
    EXPECT_EQ(pool.IdleVisuals(), 2);
    EXPECT_FALSE(bullets->Fire(Shot(PLAIN, {}, {0, 0, 1}, 1, 1)));
    EXPECT_EQ(pool.IdleVisuals(), 2);
    // Nor is a row's visual counted back twice.
    ASSERT_TRUE(bullets->Retire(0));
    EXPECT_FALSE(bullets->Retire(0));
    EXPECT_EQ(pool.IdleVisuals(), 3);
}

// A pool of a plain kind holds no objects, only its count: it runs dry after as many shots as
// a pool of copies would, refuses the next without taking a record, and a retired shot gives
// its visual back.
TEST_F(Bullets, APlainPoolRunsDryAfterItsCountAndRefillsOnRetire) {
    AddWeapons(4, 2);
    BulletPool& pool = Pool(PLAIN);
    ASSERT_TRUE(pool.DrawnAsRows());
    EXPECT_EQ(pool.transform().ChildCount(), 0);
    ASSERT_TRUE(bullets->Fire(Shot(PLAIN, {}, {0, 0, 1}, 1, 1)));
    ASSERT_TRUE(bullets->Fire(Shot(PLAIN, {}, {0, 0, 1}, 1, 1)));
    EXPECT_EQ(pool.IdleVisuals(), 0);
    EXPECT_FALSE(bullets->Fire(Shot(PLAIN, {}, {0, 0, 1}, 1, 1)));
    EXPECT_EQ(InFlight(), 2);
    EXPECT_EQ(bullets->FreeRecord(), 2);
    // Another kind's pool is its own.
    EXPECT_TRUE(bullets->Fire(Shot(BulletPoolManager::MOB_BULLET_POOL, {}, {0, 0, 1}, 1, 1)));
    ASSERT_TRUE(bullets->Retire(1));
    EXPECT_EQ(pool.IdleVisuals(), 1);
    ASSERT_TRUE(bullets->Fire(Shot(PLAIN, {}, {0, 0, 1}, 1, 1)));
    EXPECT_EQ(bullets->FreeRecord(), 3);
    EXPECT_FALSE(bullets->Fire(Shot(PLAIN, {}, {0, 0, 1}, 1, 1)));
    // Each flying row draws its own kind's look.
    EXPECT_EQ(bullets->Drawn()->looks[LookOf(*bullets, 1)], weapons.BulletLook(PLAIN));
    EXPECT_EQ(bullets->Drawn()->looks[LookOf(*bullets, 2)],
              weapons.BulletLook(BulletPoolManager::MOB_BULLET_POOL));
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
    const int idle = pool.IdleVisuals();
    for (int layer : {-1, 32})
        EXPECT_FALSE(bullets->Fire(Shot(PLAIN, {}, {0, 0, 1}, 1, 1, 0, 0, layer)));
    EXPECT_EQ(pool.IdleVisuals(), idle);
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
