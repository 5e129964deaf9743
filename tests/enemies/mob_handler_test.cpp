/*
 * Checks what a mob handler does with the body it carries, from hits and blinking through death
 * and removal to contact damage, plus the lifetime of a boss's shot. The mob tests place their
 * mobs with Spawn, or with slots.Take and Carry where they need the pool or the position, then
 * call the handler directly and read the results from the scene, the pools and the drawn rows. An
 * ordinary body exists only as a row, while a special one is an object under its handler, so the
 * two are checked in different places.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "enemies/boss_bullet.h"
#include "enemies/enemy_scene.h"
#include "enemies/mini_boss_behaviour.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/animator.h"
#include "platform/render/mesh_rows.h"
#include "platform/render/outline.h"
#include "services/game_config.h"
#include "ship/base_module.h"

namespace dg {
namespace {

using Mobs = test::EnemyScene;

// The listener gets the full amount and the health left, 20 - 7.9 = 12.1, while the popup drops
// the fraction and shows 7, not the rounded 8.
TEST_F(Mobs, HitShowsTheTruncatedAmountAndBlinks) {
    AddEffectPools();
    MobHandler& handler = Spawn("MobCrab", 20);
    std::vector<std::pair<float, float>> hits;
    handler.OnDamageCollected.Add([&](float amount, float health) {
        hits.push_back({amount, health});
    });
    handler.DecreaseHealth(7.9f);
    EXPECT_FLOAT_EQ(handler.CurrentHealth(), 12.1f);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_FLOAT_EQ(hits[0].first, 7.9f);
    EXPECT_FLOAT_EQ(hits[0].second, 12.1f);
    std::vector<PopupText*> popups = scene().FindObjectsOfType<PopupText>();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]->text->text, "7");

    // The reference points at the row's stored outline value, so each read after Frames sees the
    // current blink. Four frames (about 0.07 s) fall inside the blink, and 24 (0.4 s) are past its
    // end.
    const float& rim = Bodies().Outlines()[RowOf(handler)];
    Frames(4);
    EXPECT_GT(rim, 0.0f);
    Frames(20);
    EXPECT_LE(rim, 0.0f);
    EXPECT_FALSE(handler.idle);
}

// An ordinary body's row blinks frame by frame as a body object's outline does, a hit in the
// middle of a blink starting it over, and blinks on through a pause.
TEST_F(Mobs, RowBlinksAsABodyObjectsOutline) {
    AddEffectPools();
    MobHandler& row = Spawn("MobCrab", 100);
    MobHandler& object = Spawn("MiniBossCrab", 100);
    ASSERT_EQ(row.Behaviour(), nullptr);
    ASSERT_NE(object.Behaviour(), nullptr);
    const Outline& outline = *object.Behaviour()->GetComponent<Outline>();
    const float& rim = Bodies().Outlines()[RowOf(row)];
    Frames(1);
    float peak = 0.0f;
    for (int f = 0; f < 40; ++f) {
        SCOPED_TRACE(f);
        // Both bodies are hit in the same frame, first at rest and then five frames into the
        // blink, so a restart that differed between them would show as unequal values.
        if (f == 0 || f == 5) {
            row.DecreaseHealth(1);
            object.DecreaseHealth(1);
        }
        if (f == 20) GameConfig::SetPause(engine, true);
        // Compared exactly and before the frame advances, so at f = 0 and f = 5 this also covers
        // the value right after the hit.
        EXPECT_EQ(rim, outline.outlineColor.a);
        peak = std::max(peak, rim);
        Frames(1);
    }
    // Two rims that never lit would also pass the comparison above, so the peak proves that a
    // blink took place.
    EXPECT_GE(peak, 1.0f);
    EXPECT_LE(rim, 0.0f);
}

// The pool is made here with a single body, so its idle count can be followed from 0 while the
// body is carried to 1 after the death.
TEST_F(Mobs, KillingHitPoolsTheBodyOnceAndDropsEffectAndOrb) {
    AddEffectPools();
    MobPool& pool = Pool("MobCrab");
    MobHandler& handler = slots.Take(scene(), prefabs.MobHandlerTemplate(), {2, 0, -3});
    test::Carry(handler, pool, 10, 1, 4);
    ASSERT_EQ(pool.IdleCount(), 0);
    int destroyed = 0;
    handler.OnDestroyed.Add([&] { ++destroyed; });
    handler.DecreaseHealth(10.0f);  // exactly 0 kills
    handler.DecreaseHealth(5.0f);   // the same step: ignored
    EXPECT_TRUE(handler.idle);
    EXPECT_FALSE(handler.gameObject().ActiveSelf());
    EXPECT_EQ(destroyed, 1);
    // Two calls but one popup: the ignored hit shows no number either.
    EXPECT_EQ(scene().FindObjectsOfType<PopupText>().size(), 1u);
    EXPECT_EQ(pool.IdleCount(), 1);
    EXPECT_EQ(Bodies().Looks()[RowOf(handler)], MeshRows::HIDDEN);
    // One of the five puffs is out. The orb checked below holds the 4 experience given to Carry
    // and lies where the mob died.
    EXPECT_EQ(deathsPool->IdleCount(), 4);
    std::vector<ExperienceObject*> orbs = scene().FindObjectsOfType<ExperienceObject>();
    ASSERT_EQ(orbs.size(), 1u);
    EXPECT_FLOAT_EQ(orbs[0]->Experience(), 4.0f);
    EXPECT_EQ(orbs[0]->transform().Position(), (Vector3{2, 0, -3}));
}

// The row of an ordinary body shows its kind's look where its handler is, from the spawn on,
// follows every move, and hides with the death, the silent removal and the handler.
TEST_F(Mobs, RowFollowsTheBodyFromSpawnToRemoval) {
    AddEffectPools();
    MobPool& pool = Pool("MobCrab", 2);
    const MobKind& crab = *pool.Ordinary();
    MobHandler& handler = slots.Take(scene(), prefabs.MobHandlerTemplate(), {1, 0, 2});
    const size_t row = RowOf(handler);
    const MeshRows& bodies = Bodies();
    EXPECT_EQ(bodies.ShapesOf(row), nullptr);  // free: nothing drawn
    test::Carry(handler, pool, 10, 1, 1);
    ASSERT_NE(bodies.ShapesOf(row), nullptr);
    EXPECT_EQ(bodies.ShapesOf(row), crab.look.get());
    EXPECT_EQ(bodies.Positions()[row], (Vector3{1, 0, 2}));
    EXPECT_EQ(bodies.Outlines()[row], 0.0f);

    // A knock-back is an offset, so z becomes 2 + 3 = 5, while MoveTo sets an absolute position.
    // Both must reach the row at once, with no frame in between.
    handler.KnockBack({0, 0, 3});
    EXPECT_EQ(bodies.Positions()[row], (Vector3{1, 0, 5}));
    handler.MoveTo({-4, 0, 0});
    EXPECT_EQ(bodies.Positions()[row], (Vector3{-4, 0, 0}));

    handler.gameObject().SetActive(false);  // its body goes with it
    EXPECT_EQ(bodies.ShapesOf(row), nullptr);
    // The handler still carries its body while inactive, so the look returns without another
    // Carry.
    handler.gameObject().SetActive(true);
    EXPECT_EQ(bodies.ShapesOf(row), crab.look.get());

    handler.SilentDestroy();
    EXPECT_EQ(bodies.ShapesOf(row), nullptr);
    EXPECT_EQ(pool.IdleCount(), 2);
    handler.SilentDestroy();  // a second removal gives nothing back
    EXPECT_EQ(pool.IdleCount(), 2);
    EXPECT_TRUE(scene().FindObjectsOfType<ExperienceObject>().empty());
}

// A special body (an object) and an ordinary one side by side: each hit, blink and death
// goes to its own body, and only the ordinary one is drawn as a row.
TEST_F(Mobs, BodyObjectBesideRowsWorksAsBefore) {
    AddEffectPools();
    MobHandler& crab = Spawn("MobCrab", 10, 3);
    MobHandler& boss = Spawn("MiniBossCrab", 10, 7);
    EXPECT_NE(crab.Ordinary(), nullptr);
    EXPECT_EQ(boss.Ordinary(), nullptr);
    EXPECT_FLOAT_EQ(crab.Damage(), 3.0f);
    EXPECT_FLOAT_EQ(boss.Damage(), 7.0f);
    // The boss's handler holds a slot and so has a row too, which must stay empty because the body
    // is drawn as an object.
    EXPECT_EQ(Bodies().ShapesOf(RowOf(boss)), nullptr);
    MobBehaviour* body = boss.Behaviour();
    EXPECT_EQ(body->transform().Parent(), &boss.transform());
    boss.DecreaseHealth(10);
    EXPECT_TRUE(boss.idle);
    EXPECT_FALSE(body->gameObject().ActiveSelf());
    EXPECT_NE(Bodies().ShapesOf(RowOf(crab)), nullptr);
    EXPECT_FALSE(crab.idle);
}

// The effect pools exist but hold nothing. The hit overshoots, 3 - 5 = -2, and the handler must
// still go idle and report its death once.
TEST_F(Mobs, EmptyPoolsSkipPopupEffectAndOrbButNotTheDeath) {
    AddEffectPools(0, 0, 0);
    MobHandler& handler = Spawn("MobCrab", 3);
    int destroyed = 0;
    handler.OnDestroyed.Add([&] { ++destroyed; });
    handler.DecreaseHealth(5.0f);
    EXPECT_TRUE(handler.idle);
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(scene().FindObjectsOfType<ExperienceObject>().empty());
}

TEST_F(Mobs, MiniBossLeavesAChestAndNoOrb) {
    AddEffectPools();
    // The template is handed over by address, so it has to outlive the kill below.
    Prefab chest("Chest", [](Scene& s) -> GameObject& { return s.CreateObject("Chest"); });
    prefabs.SetChestTemplate(&chest);
    MobHandler& handler = Spawn("MiniBossCrab", 1);
    handler.transform().SetPosition({3, 0, 4});
    handler.DecreaseHealth(1);
    EXPECT_TRUE(scene().FindObjectsOfType<ExperienceObject>().empty());
    int chests = 0;
    for (const auto& go : scene().Objects()) {
        if (go && go->Name() == "Chest" && go->ActiveInHierarchy()) {
            ++chests;
            EXPECT_EQ(go->transform().Position(), (Vector3{3, 0, 4}));
        }
    }
    EXPECT_EQ(chests, 1);
}

TEST_F(Mobs, ContactDamageTruncatedOncePerCooldown) {
    AddEffectPools();
    GameObject& moduleObject = scene().CreateObject("Module");
    moduleObject.SetLayer(GameLayers::TEAM_A);
    auto& box = moduleObject.AddComponent<BoxCollider>();
    box.isTrigger = true;
    // The box reaches one unit each way from the module's origin, so a mob at x = 0.5 is in
    // contact from the first step and stays there.
    box.size = {2, 2, 2};
    BaseModule& module = moduleObject.AddComponent<BaseModule>();
    module.health = 1000;
    module.SetState(BaseModule::ModuleState::Main);
    const int32_t start = module.Health();

    MobHandler& handler = Spawn("MobCrab", 100, 12.7f);
    handler.MoveTo({0.5f, 0, 0});
    const float cooldown = handler.contactCooldown;  // the shipped balance's
    // Keeps the cooldown at five physics steps or more, well above the one-step tolerance of the
    // intervals below.
    ASSERT_GE(cooldown, 0.1f);
    std::vector<float> hitTimes;
    module.OnDamageCollected.Add([&](int32_t amount, int32_t) {
        EXPECT_EQ(amount, 12);
        hitTimes.push_back(scene().time().TimeSinceLevelLoad());
    });
    const int steps = static_cast<int>(std::ceil(4.0f * cooldown / 0.02f));
    for (int i = 0; i < steps; ++i)
        engine.Tick(0.02f);  // four cooldowns of physics steps
    // Hits fall at 0, 1, 2 and 3 cooldowns, and a fifth may land on the last step. With a cooldown
    // of 0.25 s, for example, the loop runs about 50 steps.
    ASSERT_GE(hitTimes.size(), 4u);
    EXPECT_LE(hitTimes.size(), 5u);
    EXPECT_LE(hitTimes[0], 0.021f);  // at the first contact step
    for (size_t i = 1; i < hitTimes.size(); ++i)
        EXPECT_NEAR(hitTimes[i] - hitTimes[i - 1], cooldown, 0.021f);
    EXPECT_EQ(module.Health(), start - 12 * static_cast<int32_t>(hitTimes.size()));

    GameConfig::SetPause(engine, true);
    const size_t before = hitTimes.size();
    for (int i = 0; i < 30; ++i)
        engine.Tick(0.02f);
    EXPECT_EQ(hitTimes.size(), before);
}

// The last two Initialize arguments act as the speed, 15, and the lifetime, 5 seconds or 300
// frames. The shot is still there after 60 + 2 + 236 = 298 frames and gone by 302, although the
// game is paused from frame 60 on.
TEST_F(Mobs, BossBulletLivesItsTimerEvenWhilePaused) {
    GameObject& shot = scene().Instantiate(prefabs.BossBulletTemplate(), Vector3{0, 0, 0});
    // The Ref turns false once the shot is destroyed, so it can be tested when the plain reference
    // no longer may be used.
    Ref<GameObject> ref = &shot;
    shot.GetComponent<BossBullet>()->Initialize({1, 0, 0}, 7, 15, 5);
    EXPECT_FLOAT_EQ(shot.GetComponent<Rigidbody>()->velocity.x, 15.0f);
    Frames(60);
    GameConfig::SetPause(engine, true);
    Frames(2);
    EXPECT_TRUE(shot.GetComponent<Rigidbody>()->isKinematic);
    Frames(4 * 60 - 4);
    EXPECT_TRUE(ref);
    Frames(4);
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace dg
