/*
 * Plays boss fights frame by frame in a small scene and checks both the fight's effect on the game
 * and the bosses' own attacks. A boss wave makes the manager clear the ordinary mobs, freeze the
 * wave timer, stop the bonuses and show the arena and health bar; the boss's death undoes this and
 * reports an analytics event. The attack tests leave the waves out: they spawn one boss, shorten
 * or lengthen its timers, and watch its marker, movement and shots. The last test sends a body
 * through its pool in mid-attack.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "enemies/boss_bullet.h"
#include "enemies/boss_manager.h"
#include "enemies/circle_pattern.h"
#include "enemies/dash_object.h"
#include "enemies/enemy_scene.h"
#include "enemies/golem_boss.h"
#include "enemies/whale_boss.h"
#include "enemies/worm_boss.h"
#include "interface/global_ui.h"
#include "platform/physics/rigidbody.h"
#include "platform/services/analytics_client.h"
#include "progression/bonus_generator.h"

namespace dg {
namespace {

// Tests enter in one of three ways: StartChapter for waves with their manager, Spawn for a lone
// boss, or Carry for a body that must come from a given pool.
struct Bosses : test::EnemyScene {
    Bosses() {
        auto recording = std::make_unique<RecordingAnalytics>();
        // The raw pointer is taken before ownership moves to the engine, so the tests can still
        // read the recorded events.
        analytics = recording.get();
        engine.SetAnalytics(std::move(recording));
    }

    // Waves as (time, count, template); ordinary mobs have 10 health, bosses 100.
    void StartChapter(std::vector<std::tuple<float, int, const char*>> list) {
        auto ring = std::make_shared<CirclePattern>(10.0f, 12.0f);
        std::vector<Enemy> rows;
        for (const std::string& name : prefabs.MobNames()) {
            // rfind with position 0 matches only at the start of the name, so this is a prefix
            // test.
            const bool boss = name.rfind("Boss", 0) == 0;
            rows.emplace_back(boss ? 100.0f : 10.0f, 2.0f, 0.0f, 1.0f, prefabs.FindMob(name));
        }
        std::vector<Wave> authored;
        for (auto& [time, count, mob] : list)
            authored.emplace_back(std::vector<WaveMob>{WaveMob(prefabs.FindMob(mob))}, time, count,
                                  ring);
        auto chapter = std::make_shared<ChapterConfig>(std::make_shared<EnemyConfig>(rows),
                                                       std::move(authored),
                                                       AnimationCurve::Linear(0, 5, 1, 300), 1.0f);
        AddEffectPools(20, 20, 20);
        AddMovement(40);
        // The bar starts hidden, so a test that finds it active knows the boss fight showed it.
        ui = &Make<GlobalUI>("GlobalUI", [&](GlobalUI& g) {
            GameObject& bar = scene().CreateObject("BossBar");
            g.bossPanelSlider = &bar.AddComponent<Slider>();
            g.bossNameText = &scene().CreateObject("Name", &bar.transform()).AddComponent<Text>();
            bar.SetActive(false);
        });
        bonuses = &Make<BonusGenerator>("Bonuses", [](BonusGenerator&) {});
        // Bonuses are running before the first wave, so a boss wave has something to stop and its
        // end something to resume.
        bonuses->StartGenerating();
        area = &scene().CreateObject("Arena");
        area->SetActive(false);

        GameObject& go = scene().CreateObject("Waves");
        // The object stays inactive while both components get their fields, so they are fully
        // wired when it is switched on.
        go.SetActive(false);
        waves = &go.AddComponent<WaveManager>();
        waves->chapter = chapter;
        waves->mobMovingSystem = movement;
        waves->handlersGenerator = generator;
        waves->playerTransform = craft;
        waves->ordinaryKinds = &prefabs.OrdinaryKinds();
        manager = &go.AddComponent<BossManager>();
        manager->playerTransform = craft;
        manager->bossArea = area;
        go.SetActive(true);
        // Pending starts run before the chapter does, so the first wave meets components that are
        // ready.
        scene().FlushStarts();
        waves->StartChapter();
    }

    // Counts busy handlers of one sort: bosses when the argument is true, ordinary mobs when it is
    // false. Idle handlers are skipped because they carry no living mob.
    int Living(bool bosses) const {
        int n = 0;
        for (const MobData& d : movement->Mobs()) {
            if (d.mobHandler->idle) continue;
            // Adds 1 when the body's sort equals the one asked for: a crab gives false == false,
            // which counts in Living(false).
            n += (dynamic_cast<BossBehaviour*>(d.mobHandler->Behaviour()) != nullptr) == bosses;
        }
        return n;
    }

    // Gathers the active shots at this moment. The pointers are for use at once, as a shot may be
    // destroyed in a later frame.
    std::vector<BossBullet*> Shots() {
        std::vector<BossBullet*> shots;
        for (const auto& o : scene().Objects()) {
            if (!o || !o->IsAlive() || !o->ActiveSelf()) continue;
            if (BossBullet* b = o->GetComponent<BossBullet>()) shots.push_back(b);
        }
        return shots;
    }

    // A busy handler at `at` carrying a body popped from `pool`.
    MobHandler& Carry(MobPool& pool, Vector3 at, float health = 100.0f) {
        MobHandler& handler = slots.Take(scene(), prefabs.MobHandlerTemplate(), at);
        GameObject& go = handler.gameObject();
        // Pop takes the body out of the pool's idle ones; SilentDestroy on the handler later puts
        // it back.
        MobBehaviour* body = pool.Pop();
        EXPECT_NE(body, nullptr);
        body->Initialize(health, 1, 1);
        handler.idle = false;
        // The handler needs to know the pool so that it can return the body there.
        handler.SetPool(&pool);
        handler.SetBehaviour(body);
        body->transform().SetParent(&go.transform(), false);
        return handler;
    }

    // None of these own what they point to. Apart from analytics, they stay null until
    // StartChapter has run.
    RecordingAnalytics* analytics = nullptr;
    GlobalUI* ui = nullptr;
    BonusGenerator* bonuses = nullptr;
    GameObject* area = nullptr;
    WaveManager* waves = nullptr;
    BossManager* manager = nullptr;
};

// Follows one fight through its stages: the wave begins, the mobs are cleared, time stands still,
// the boss dies, and the waves go on.
TEST_F(Bosses, ABossWaveClearsTheMobsAndFreezesTheWavesUntilTheBossDies) {
    StartChapter({{3.0f, 12, "MobCrab"}, {4.0f, 1, "BossGolem"}, {6.0f, 6, "MobCrab"}});
    // 182 frames are about 3.03 s, just past the 3 s of the first wave.
    Frames(3 * 60 + 2);  // the first wave is over: its remainder came at once
    ASSERT_EQ(waves->CurrentWave(), 1);
    EXPECT_TRUE(area->ActiveSelf());
    EXPECT_FALSE(bonuses->Generating());
    // The crabs are still alive here, so the later count of 0 shows that the clearing removed
    // them.
    EXPECT_GT(Living(false), 0);

    // 40 frames are about 0.67 s, enough to pass the half second.
    Frames(40);  // the clearing runs half a second after the wave began; the boss is out
    EXPECT_EQ(Living(false), 0);
    ASSERT_EQ(Living(true), 1);
    ASSERT_NE(manager->CurrentBoss(), nullptr);
    EXPECT_EQ(manager->BossName(), "GolemBoss");
    EXPECT_FALSE(waves->Active());
    EXPECT_TRUE(ui->bossPanelSlider->gameObject().ActiveSelf());
    // 100 is the health that StartChapter gives to templates whose names begin with Boss.
    EXPECT_FLOAT_EQ(ui->bossPanelSlider->MaxValue(), 100.0f);
    EXPECT_EQ(ui->bossNameText->text, "THE GOLEM");  // the bar's title; analytics keep the class

    // Frozen: no timer moves and no wave comes, however long the boss lives.
    const float frozenAt = waves->GetTime();
    // Ten seconds exceed the boss wave's 4, so a timer that kept running would have moved on to
    // the next wave.
    Frames(10 * 60);
    EXPECT_FLOAT_EQ(waves->GetTime(), frozenAt);
    EXPECT_EQ(waves->CurrentWave(), 1);
    EXPECT_EQ(Living(false), 0);

    // The reference is taken now because CurrentBoss becomes null with the killing blow.
    MobHandler& boss = *manager->CurrentBoss();
    boss.DecreaseHealth(30.0f);
    EXPECT_FLOAT_EQ(ui->bossPanelSlider->Value(), 70.0f);
    // 100 - 30 - 70 = 0. The checks that follow run no frame first, so the whole end of the fight
    // must happen inside this call.
    boss.DecreaseHealth(70.0f);
    EXPECT_EQ(manager->CurrentBoss(), nullptr);
    EXPECT_EQ(manager->BossName(), BossManager::UNNAMED);
    EXPECT_TRUE(waves->Active());
    EXPECT_FALSE(area->ActiveSelf());
    EXPECT_TRUE(bonuses->Generating());
    EXPECT_FALSE(ui->bossPanelSlider->gameObject().ActiveSelf());
    ASSERT_FALSE(analytics->events.empty());
    EXPECT_EQ(analytics->events.back().name, "boss_killed");
    EXPECT_EQ(analytics->events.back().params,
              (AnalyticsParams{{"boss_name", AnalyticsValue(std::string("GolemBoss"))}}));

    Frames(8 * 60);  // the rest of the boss wave, then the next wave spawns again
    EXPECT_GT(waves->GetTime(), frozenAt + 7.0f);
    EXPECT_EQ(waves->CurrentWave(), 2);
    EXPECT_GT(Living(false), 0);
}

TEST_F(Bosses, EachBossReportsItsOwnClassName) {
    // One long wave of a single crab keeps the chapter quiet, so the only bosses are those handed
    // to the manager by hand.
    StartChapter({{60.0f, 1, "MobCrab"}});
    for (const char* kind : {"BossGolem", "BossWhale", "BossWorm"}) {
        SCOPED_TRACE(kind);
        MobHandler& boss = Spawn(kind, 50);
        // A batch of exactly one boss is what the manager takes for a boss fight.
        std::vector<MobData> batch{{&boss.transform(), &boss.gameObject(), &boss, 0}};
        manager->MobsCreated(batch);
        // Read before the killing blow, while the handler still carries the body.
        const std::string expected = boss.Behaviour()->ClassName();
        boss.DecreaseHealth(50.0f);
        ASSERT_FALSE(analytics->events.empty());
        EXPECT_EQ(analytics->events.back().params,
                  (AnalyticsParams{{"boss_name", AnalyticsValue(expected)}}));
    }
    // A set drops repeats, so three entries mean that the three bosses reported three different
    // names.
    std::set<std::string> names;
    for (const auto& e : analytics->events)
        if (e.name == "boss_killed") names.insert(std::get<std::string>(e.params[0].second));
    EXPECT_EQ(names, (std::set<std::string>{"GolemBoss", "WhaleBoss", "WormBoss"}));
}

TEST_F(Bosses, AWaveLedByAnOrdinaryMobIsNoBossFight) {
    StartChapter({{60.0f, 30, "MobCrab"}});
    // Not recognised either: a batch of two, even of bosses.
    MobHandler& a = Spawn("BossGolem", 50);
    MobHandler& b = Spawn("BossWorm", 50);
    manager->MobsCreated(
        {{&a.transform(), &a.gameObject(), &a, 0}, {&b.transform(), &b.gameObject(), &b, 1}});
    EXPECT_EQ(manager->CurrentBoss(), nullptr);
    EXPECT_TRUE(waves->Active());
    EXPECT_FALSE(area->ActiveSelf());
}

// Follows 16 attacks in a row and tells the two kinds apart by the marker: it is active at the
// start of a dash and not for a ring.
TEST_F(Bosses, TheGolemRingsOrDashesAfterEachWalk) {
    MobHandler& handler = Spawn("BossGolem", 1000);
    auto& golem = *static_cast<GolemBoss*>(handler.Behaviour());
    // Eight bullets split the circle into steps of 360 / 8 = 45 degrees, the angles expected
    // below.
    golem.bulletCount = 8;
    golem.moveTimer = 0.5f;
    golem.playerTransform = craft;
    craft->SetPosition({0, 0, 1000});  // far ahead: every walk and dash heads along +z
    DashObject& marker = *golem.dashObject;
    int rings = 0, dashes = 0;
    for (int attack = 0; attack < 16; ++attack) {
        // Walk until an attack starts, then follow it to its end.
        int guard = 0;
        // 300 frames are 5 s, ten times the walk set above; if no attack comes, the loop ends and
        // the assertion reports it.
        while (!golem.Attacking() && guard++ < 300)
            Frames(1);
        ASSERT_TRUE(golem.Attacking());
        const Vector3 start = handler.transform().Position();
        if (marker.gameObject().ActiveSelf()) {
            ++dashes;
            int shown = 0;  // the marker's 0.3 s: the golem stands
            while (marker.gameObject().ActiveSelf() && shown < 60) {
                EXPECT_LT(Vector3::Distance(handler.transform().Position(), start), 0.01f);
                Frames(1);
                ++shown;
            }
            // 0.3 s at 60 frames a second is 18 frames, with one frame of slack for when the
            // change is seen.
            EXPECT_NEAR(shown, 18, 1);
            while (golem.Attacking())
                Frames(1);
            // A second at 3.5 times the walk, along the line to the craft.
            const Vector3 moved = handler.transform().Position() - start;
            EXPECT_NEAR(moved.Magnitude(), golem.speed * 3.5f, golem.speed * 3.5f * 0.05f);
            // More than 99 % of the movement lies along z, which keeps the dash within about 8
            // degrees of the line.
            EXPECT_GT(moved.z, 0.99f * moved.Magnitude());
        } else {
            ++rings;
            // Shots live about 4 s, longer than the walk between attacks, so those of an earlier
            // ring would spoil the count of eight. The new ring is fired later in the attack and
            // is not touched.
            for (BossBullet* old : Shots())
                scene().Destroy(&old->gameObject());
            while (golem.Attacking())
                Frames(1);
            EXPECT_NEAR(golem.Timer(), golem.moveTimer, 2 * FRAME);
            Frames(1);  // one physics step for the shots' velocities
            const std::vector<BossBullet*> shots = Shots();
            ASSERT_EQ(shots.size(), 8u);
            std::set<int> angles;
            for (BossBullet* shot : shots) {
                EXPECT_EQ(shot->Damage(), golem.shootDamage);
                EXPECT_NEAR(shot->Timer(), 4.0f, 0.05f);
                const Vector3 v = shot->GetComponent<Rigidbody>()->velocity;
                EXPECT_NEAR(v.Magnitude(), 15.0f, 0.01f);
                // atan2 gives -180 to 180 degrees, so 360 is added before the remainder: -45
                // becomes 315. Rounding comes first, so 359.999 becomes 360 and then 0.
                const float deg = std::atan2(v.z, v.x) * Mathf::RAD2_DEG;
                angles.insert(static_cast<int>(std::lround(deg + 360.0f) % 360));
            }
            EXPECT_EQ(angles, (std::set<int>{0, 45, 90, 135, 180, 225, 270, 315}));
        }
    }
    // Both kinds have to turn up; if each attack were an even toss, 16 in a row of one kind would
    // happen once in 32768 runs.
    EXPECT_GT(rings, 0);
    EXPECT_GT(dashes, 0);
}

TEST_F(Bosses, TheWhaleFansAllMuzzlesOrVolleysFromTheMiddleOne) {
    MobHandler& handler = Spawn("BossWhale", 1000);
    auto& whale = *static_cast<WhaleBoss*>(handler.Behaviour());
    whale.shootTimer = 1000.0f;  // no attack of its own in the way
    Frames(1);
    ASSERT_EQ(whale.directions.size(), 3u);
    const Vector3 body = whale.transform().Position();

    // The shots are counted with no frame in between, so the routine must fire them before
    // StartRoutine returns.
    whale.StartRoutine(whale.TripleShoot());
    std::vector<BossBullet*> fan = Shots();
    ASSERT_EQ(fan.size(), 3u);  // all at once
    for (size_t i = 0; i < fan.size(); ++i) {
        // Each from its muzzle, outward.
        const Vector3 muzzle = whale.directions[i]->Position();
        EXPECT_LT(Vector3::Distance(fan[i]->transform().Position(), muzzle), 0.01f);
        Vector3 out = muzzle - body;
        // Height is dropped before normalizing, so the expected velocity is level and its full 15
        // units a second lie in the plane.
        out.y = 0;
        const Vector3 v = fan[i]->GetComponent<Rigidbody>()->velocity;
        EXPECT_LT(Vector3::Distance(v, out.Normalized() * 15.0f), 0.05f);
    }
    for (BossBullet* shot : fan)
        scene().Destroy(&shot->gameObject());
    // The fan is gone before the volley starts, so the counts below begin at zero.
    Frames(1);

    const Vector3 middle = whale.directions[1]->Position();
    whale.StartRoutine(whale.VolleyShoot());
    const int counts[] = {1, 1, 2, 2, 3, 3};  // at 0, 0.25, 0.3+, 0.55, 0.6+, 1.0 s
    // Frames to run before each count; the sums 0, 15, 19, 33, 37 and 61 fall just before and
    // after the second and third shots, near 0.3 and 0.6 s.
    const int frames[] = {0, 15, 4, 14, 4, 24};
    for (size_t k = 0; k < std::size(counts); ++k) {
        Frames(frames[k]);
        const std::vector<BossBullet*> shots = Shots();
        EXPECT_EQ(static_cast<int>(shots.size()), counts[k]) << "step " << k;
    }
    for (BossBullet* shot : Shots())
        EXPECT_LT(std::fabs(shot->transform().Position().x - middle.x), 15.0f);
}

// Goes through the series dash by dash: wait for the marker, compare its direction with the
// craft's place, then measure the dash itself.
TEST_F(Bosses, TheWormDashesThreeTimesEachAimedAfterItsMarker) {
    MobHandler& handler = Spawn("BossWorm", 1000);
    auto& worm = *static_cast<WormBoss*>(handler.Behaviour());
    worm.dashTimer = 0.5f;
    worm.playerTransform = craft;
    DashObject& marker = *worm.dashObject;
    // The craft moves during each dash: the next one aims where it is at its announcement.
    const Vector3 targets[] = {{40, 0, 0}, {0, 0, 40}, {-40, 0, 0}};
    craft->SetPosition(targets[0]);
    int guard = 0;
    while (!worm.Dashing() && guard++ < 300)
        Frames(1);
    ASSERT_TRUE(worm.Dashing());
    for (int dash = 0; dash < 3; ++dash) {
        SCOPED_TRACE(dash);
        guard = 0;
        while (!marker.gameObject().ActiveSelf() && guard++ < 10)
            Frames(1);
        ASSERT_TRUE(marker.gameObject().ActiveSelf());
        const Vector3 start = handler.transform().Position();
        Vector3 aim = targets[dash] - start;
        // The aim is flattened to the water plane, so a height difference cannot tilt the
        // comparison.
        aim.y = 0;
        aim = aim.Normalized();
        EXPECT_LT(Vector3::Distance(marker.Direction(), aim), 0.01f);
        int shown = 0;
        while (marker.gameObject().ActiveSelf() && shown < 60) {
            EXPECT_LT(Vector3::Distance(handler.transform().Position(), start), 0.01f);
            Frames(1);
            ++shown;
        }
        EXPECT_NEAR(shown, 18, 1);
        // The craft jumps once the marker is gone and the dash is set. In the first dash it moves
        // from +x to +z, yet the worm must still travel along +x.
        if (dash < 2) craft->SetPosition(targets[dash + 1]);
        guard = 0;
        // A dash ends with the next marker or, after the third, with the end of the series. 120
        // frames allow twice the second it takes.
        while (!marker.gameObject().ActiveSelf() && worm.Dashing() && guard++ < 120)
            Frames(1);
        const Vector3 moved = handler.transform().Position() - start;
        EXPECT_NEAR(moved.Magnitude(), worm.speed * 3.5f, worm.speed * 3.5f * 0.05f);
        EXPECT_GT(Vector3::Dot(moved.Normalized(), aim), 0.99f);
    }
    EXPECT_FALSE(worm.Dashing());  // the series is over: walking again
    EXPECT_NEAR(worm.Timer(), worm.dashTimer, 2 * FRAME);
}

// A body pooled in the middle of an attack lost its routine with the deactivation; its next
// life must still walk and attack.
TEST_F(Bosses, ABossReusedFromItsPoolAttacksAgain) {
    for (const char* kind : {"BossGolem", "BossWorm"}) {
        SCOPED_TRACE(kind);
        MobPool& pool = scene().CreateObject("Pool").AddComponent<MobPool>();
        // With a single body in the pool, the second Carry can get no other than the one that was
        // interrupted.
        pool.Generate(1, *prefabs.FindMob(kind));
        // The fallback cast is valid because the loop uses just these two kinds.
        auto attacking = [](MobBehaviour* body) {
            if (auto* g = dynamic_cast<GolemBoss*>(body)) return g->Attacking();
            return static_cast<WormBoss*>(body)->Dashing();
        };
        craft->SetPosition({0, 0, 40});
        MobHandler& first = Carry(pool, {0, 0, 0});
        MobBehaviour* body = first.Behaviour();
        if (auto* g = dynamic_cast<GolemBoss*>(body)) g->playerTransform = craft;
        if (auto* w = dynamic_cast<WormBoss*>(body)) w->playerTransform = craft;
        // The timers keep their own values here, so the wait may last 600 frames, or 10 s.
        int guard = 0;
        while (!attacking(body) && guard++ < 600)
            Frames(1);
        ASSERT_TRUE(attacking(body));
        first.SilentDestroy();  // back to its pool mid-attack
        EXPECT_EQ(pool.IdleCount(), 1);

        MobHandler& second = Carry(pool, {10, 0, 0});
        ASSERT_EQ(second.Behaviour(), body);
        // The new life must not begin with the attack flag of the old one, or the wait below would
        // end at once and prove nothing.
        EXPECT_FALSE(attacking(body));
        const Vector3 start = second.transform().Position();
        guard = 0;
        while (!attacking(body) && guard++ < 600)
            Frames(1);
        EXPECT_TRUE(attacking(body));
        Frames(150);
        // The start was taken before the walk, so the distance covers the walk as well as the
        // attack and also holds for a golem that chose a ring.
        EXPECT_GT(Vector3::Distance(second.transform().Position(), start), 0.5f);
    }
}

}  // namespace
}  // namespace dg
