/*
 * Runs the wave spawner in a live scene and checks when it places mobs, how many, and how they
 * scale with time. The fixture builds the chapter, pools, movement system and manager, then
 * records the manager's events: batch sizes, spawn times, wave changes and chapter ends. Tests
 * either step frames so that the timer spawns, or call TrySpawn under a long wave that keeps the
 * timer quiet. Outcomes are read both from the recorded batches and from the movement system's mob
 * list, which holds idle handlers beside living mobs. StartChapter has to run before manager,
 * cycle or ui is used, as they are null until then.
 */
#include <gtest/gtest.h>

#include "enemies/circle_pattern.h"
#include "enemies/enemy_scene.h"
#include "interface/global_ui.h"
#include "platform/services/log.h"

namespace dg {
namespace {

struct Waves : test::EnemyScene {
    // Waves as (time, count, templates); every template has a row (health 10, damage 2).
    void StartChapter(std::vector<std::tuple<float, int, std::vector<const char*>>> waves,
                      int handlers = 50) {
        auto ring = std::make_shared<CirclePattern>(10.0f, 12.0f);
        // Every name in prefabs.MobNames() gets a row, so a test may put any of them in a wave.
        // The 3 is the speed that the first test reads back from the movement system.
        std::vector<Enemy> rows;
        for (const std::string& name : prefabs.MobNames())
            rows.emplace_back(10.0f, 2.0f, 3.0f, 1.0f, prefabs.FindMob(name));
        std::vector<Wave> list;
        for (auto& [time, count, mobs] : waves) {
            std::vector<WaveMob> entries;
            for (const char* m : mobs)
                entries.emplace_back(prefabs.FindMob(m));
            list.emplace_back(std::move(entries), time, count, ring);
        }
        authored =
            std::make_shared<ChapterConfig>(std::make_shared<EnemyConfig>(rows), std::move(list),
                                            AnimationCurve::Linear(0, 5, 1, 300), 1.0f);
        AddEffectPools();
        AddMovement(handlers);
        ui = &Make<GlobalUI>("GlobalUI", [&](GlobalUI& g) {
            g.timerText = &scene().CreateObject("Timer").AddComponent<Text>();
        });
        GameObject& go = scene().CreateObject("Waves");
        // Inactive while the components are added and wired, so activation finds chapter, movement
        // and generator already set.
        go.SetActive(false);
        manager = &go.AddComponent<WaveManager>();
        manager->chapter = authored;
        manager->mobMovingSystem = movement;
        manager->handlersGenerator = generator;
        manager->playerTransform = craft;
        manager->ordinaryKinds = &prefabs.OrdinaryKinds();
        cycle = &go.AddComponent<WaveCycleSystem>();
        go.SetActive(true);
        scene().FlushStarts();
        // Listeners go on before StartChapter because that call already raises OnWaveChanged: the
        // first test counts one change before any frame has run. A spawn that places nothing is
        // recorded too, as a batch of 0.
        manager->OnMobsCreated.Add([&](const std::vector<MobData>& mobs) {
            batches.push_back(static_cast<int>(mobs.size()));
            spawnTimes.push_back(manager->GetTime());
        });
        manager->OnWaveChanged.Add([&](const Wave&) { ++waveChanges; });
        manager->OnChapterEnd.Add(
            [&](ChapterConfig&) { chapterEnds.push_back(manager->GetTime()); });
        manager->StartChapter();
    }
    // Counts mobs, not list entries: free handlers stay in the list with idle set.
    int Living() const {
        int n = 0;
        for (const MobData& d : movement->Mobs())
            n += !d.mobHandler->idle;
        return n;
    }

    // The same object is given to manager->chapter; the scaling test reads it afterwards to see
    // that its health is still 10.
    std::shared_ptr<ChapterConfig> authored;
    WaveManager* manager = nullptr;
    WaveCycleSystem* cycle = nullptr;
    GlobalUI* ui = nullptr;
    // Grows in step with spawnTimes: entry i of both belongs to the same spawn.
    std::vector<int> batches;
    std::vector<float> spawnTimes;
    std::vector<float> chapterEnds;
    int waveChanges = 0;
};

TEST_F(Waves, OneWaveOfTenSecondsAndFiveMobsAtSixtyFrames) {
    StartChapter({{10.0f, 5, {"MobCrab"}}});
    EXPECT_EQ(waveChanges, 1);  // at the start
    // 600 frames make the 10 s; one more carries the summed float time past the wave's end.
    Frames(10 * 60 + 1);
    // Timed spawns about every 2 s from 2 s on; what the timer has not placed by 10 s comes
    // at the wave's end, at once.
    ASSERT_GE(spawnTimes.size(), 4u);
    EXPECT_NEAR(spawnTimes[0], 2.0f, 2 * FRAME);
    // The last batch is left out, since it may be the remainder placed at the wave's end and so
    // break the 2 s rhythm.
    for (size_t i = 1; i + 1 < spawnTimes.size(); ++i)
        EXPECT_NEAR(spawnTimes[i] - spawnTimes[i - 1], 2.0f, 2 * FRAME);
    // The sum holds however the five are split, for example four timed spawns and one at the end.
    int total = 0;
    for (int b : batches)
        total += b;
    EXPECT_EQ(total, 5);
    EXPECT_EQ(Living(), 5);
    ASSERT_EQ(chapterEnds.size(), 1u);
    EXPECT_NEAR(chapterEnds[0], 10.0f, 2 * FRAME);
    EXPECT_EQ(waveChanges, 2);  // the same wave again
    EXPECT_EQ(manager->CurrentWave(), 0);
    EXPECT_EQ(scene().FindObjectsOfType<PopupText>().size(), 1u);  // "NEW CHAPTER!"

    // The clock runs on through the chapter's end: 601 + 60 frames are about 11.02 s, just past
    // the second that the label shows.
    Frames(60);
    EXPECT_NEAR(manager->GetTime(), 11.0f, 2 * FRAME);
    EXPECT_EQ(ui->timerText->text, "00:11");
    for (const MobData& d : movement->Mobs()) {
        if (d.mobHandler->idle) continue;
        EXPECT_EQ(d.mobTransform->Position().y, 0.0f);
        EXPECT_FLOAT_EQ(movement->Speed(d.mobIndex), 3.0f);
        EXPECT_EQ(movement->Target(d.mobIndex), craft);
        EXPECT_NE(movement->Bodies()->ShapesOf(d.mobIndex), nullptr);  // drawn where it is
        EXPECT_EQ(movement->Bodies()->Positions()[d.mobIndex], d.mobTransform->Position());
        EXPECT_FLOAT_EQ(d.mobHandler->CurrentHealth(), 10.0f);
    }
}

TEST_F(Waves, PoolsHoldTwiceTheLargestCountPerTemplate) {
    StartChapter({{30.0f, 5, {"MobCrab", "MobRay"}}, {30.0f, 8, {"MobCrab"}}});
    // One pool per template, though two waves name the crab. Its largest count is 8, giving 2 * 8
    // = 16; the ray appears only with 5, giving 10.
    ASSERT_EQ(manager->MobPools().size(), 2u);
    EXPECT_EQ(manager->MobPools()[0]->gameObject().Name(), "MOB_POOL_0");
    EXPECT_EQ(manager->MobPools()[0]->Template(), prefabs.FindMob("MobCrab"));
    EXPECT_EQ(manager->MobPools()[0]->IdleCount(), 16);
    EXPECT_EQ(manager->MobPools()[1]->gameObject().Name(), "MOB_POOL_1");
    EXPECT_EQ(manager->MobPools()[1]->IdleCount(), 10);
}

// An ordinary kind's pool makes no bodies but counts them: once they are all out a spawn
// leaves the other handlers free, as a pool of copies that ran dry did, and a death gives
// one back.
TEST_F(Waves, OrdinaryPoolThatRunsDryLeavesTheRestFree) {
    StartChapter({{400.0f, 3, {"MobArrow"}}}, 20);  // a pool of 6, no timed spawn yet
    MobPool& pool = *manager->MobPools()[0];
    ASSERT_NE(pool.Ordinary(), nullptr);
    EXPECT_FALSE(pool.HoldsBosses());
    ASSERT_EQ(pool.IdleCount(), 6);
    EXPECT_EQ(scene().FindObjectsOfType<MobBehaviour>().size(), 0u);

    // Eight are asked for and twenty handlers are free, so the pool's six set the limit.
    manager->TrySpawn(8, *manager->chapter->GetWave(0));
    EXPECT_EQ(batches.back(), 6);
    EXPECT_EQ(Living(), 6);
    EXPECT_EQ(pool.IdleCount(), 0);
    int drawn = 0;
    for (const MobData& d : movement->Mobs()) {
        EXPECT_EQ(d.mobObject->ActiveSelf(), !d.mobHandler->idle);
        drawn += movement->Bodies()->ShapesOf(d.mobIndex) != nullptr;
    }
    EXPECT_EQ(drawn, 6);

    // One hit far above the health of 10 kills a single mob. Without the break the loop would kill
    // all six and the idle count would not be 1.
    for (const MobData& d : movement->Mobs()) {
        if (d.mobHandler->idle) continue;
        d.mobHandler->DecreaseHealth(1e6f);
        break;
    }
    EXPECT_EQ(pool.IdleCount(), 1);
    manager->TrySpawn(3, *manager->chapter->GetWave(0));
    EXPECT_EQ(batches.back(), 1);
    EXPECT_EQ(Living(), 6);
}

TEST_F(Waves, ScalingCompoundsFromMinuteFiveOnTheCopyOnly) {
    // The engine takes ownership of the log, so the bare pointer is taken before the move.
    auto log = std::make_unique<MemoryLog>();
    MemoryLog* lines = log.get();
    engine.SetLog(std::move(log));
    StartChapter({{400.0f, 1, {"MobCrab"}}});  // no timed spawn before minute 6
    cycle->paramsMultiplier = 1.1f;
    std::vector<int> minutes;
    manager->OnMinutePassed.Add([&](ChapterConfig&, int minute) { minutes.push_back(minute); });
    const Prefab* crab = prefabs.FindMob("MobCrab");

    // Six minutes are 21600 frames; the ten extra keep float drift from leaving minute 6
    // unreached.
    for (int i = 0; i < 60 * 60 * 6 + 10; ++i)
        engine.Tick(FRAME);
    EXPECT_EQ(minutes, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    // Six minutes are announced but two are logged, matching the two scaling steps at 5 and 6: 10
    // * 1.1 * 1.1 = 12.1.
    EXPECT_EQ(std::count(lines->lines.begin(), lines->lines.end(), "minute"), 2);
    EXPECT_FLOAT_EQ(authored->GetEnemyData(crab)->Health(), 10.0f);

    // A mob spawned after minute 6 carries 1.21 times the authored values.
    manager->TrySpawn(1, *authored->GetWave(0));
    // The wave came from the authored config, yet the mob must show scaled health, so its values
    // are not read from the authored rows.
    const MobData* last = nullptr;
    for (const MobData& d : movement->Mobs())
        if (!d.mobHandler->idle) last = &d;
    ASSERT_NE(last, nullptr);
    EXPECT_NEAR(last->mobHandler->CurrentHealth(), 12.1f, 1e-4f);
    EXPECT_NEAR(last->mobHandler->Damage(), 2.42f, 1e-4f);
}

TEST_F(Waves, TimersStandWhilePausedOrInactive) {
    StartChapter({{10.0f, 5, {"MobCrab"}}});
    Frames(60);
    const float t = manager->GetTime();
    GameConfig::SetPause(engine, true);
    // 300 frames are 5 s; with 1 s already gone, a running clock would pass the spawns due at 2, 4
    // and 6 s.
    Frames(300);
    EXPECT_FLOAT_EQ(manager->GetTime(), t);
    // The pause is lifted first, so the second standstill rests on the inactive manager alone.
    GameConfig::SetPause(engine, false);
    manager->SetActive(false);  // a boss fight
    Frames(300);
    EXPECT_FLOAT_EQ(manager->GetTime(), t);
    EXPECT_TRUE(spawnTimes.empty());
}

TEST_F(Waves, FullHandlersOrAnEmptyPoolPlaceNothing) {
    StartChapter({{100.0f, 1, {"MobCrab"}}}, 3);
    const Wave& wave = *authored->GetWave(0);
    manager->TrySpawn(3, wave);
    EXPECT_EQ(batches.back(), 2);  // the pool holds 2 bodies; the third handler stays free
    EXPECT_EQ(Living(), 2);
    for (const MobData& d : movement->Mobs()) {
        if (d.mobHandler->idle) {
            EXPECT_FALSE(d.mobObject->ActiveSelf());
        }
    }
    // A handler is still free, so the empty pool alone stops this spawn. The event is raised even
    // so, with an empty list, which turns back() from 2 to 0.
    manager->TrySpawn(1, wave);
    EXPECT_EQ(batches.back(), 0);
    EXPECT_EQ(Living(), 2);
}

}  // namespace
}  // namespace dg
