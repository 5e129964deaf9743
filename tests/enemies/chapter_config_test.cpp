/*
 * Checks chapter data built directly in code: time labels, pool sizes, wave lookup, level values
 * and the run-time copy whose enemy rows get scaled. The fixture supplies two prefabs, one shared
 * pattern and helpers that assemble a chapter from waves, a two-row enemy table and a linear level
 * curve. Prefabs serve as lookup keys by address, so the fixture must outlive the chapters made
 * from it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "enemies/chapter_config.h"
#include "enemies/circle_pattern.h"
#include "platform/scene/game_object.h"
#include "platform/scene/prefab.h"

namespace dg {
namespace {

// Prefabs here are only keys; building an object from one aborts the whole test program.
GameObject& NoRecipe(Scene&) {
    std::abort();
}

struct ChapterConfigTest : ::testing::Test {
    Prefab a{"A", NoRecipe};
    Prefab b{"B", NoRecipe};
    std::shared_ptr<const PatternBase> ring = std::make_shared<CirclePattern>(5.0f, 5.0f);

    Wave MakeWave(float time, int count) { return Wave({WaveMob(&a)}, time, count, ring); }
    ChapterConfig MakeChapter(std::vector<Wave> waves) {
        // The row arguments are health, damage, speed and experience, then the prefab that keys
        // the row.
        auto table = std::make_shared<EnemyConfig>(
            std::vector<Enemy>{Enemy(10, 4, 3, 1, &a), Enemy(20, 8, 2, 5, &b)});
        return ChapterConfig(table, std::move(waves), AnimationCurve::Linear(0, 10, 1, 110), 2.0f);
    }
};

TEST(TimeLabel, MinutesAndSecondsWithTwoDigitsEach) {
    // Fractions of a second are dropped, not rounded, so 75.9 gives 01:15. Minutes do not roll
    // over into hours: 6000 s is 100:00.
    const struct {
        float time;
        const char* label;
    } cases[] = {{0, "00:00"},     {59.99f, "00:59"}, {60, "01:00"},
                 {75.9f, "01:15"}, {599.5f, "09:59"}, {6000, "100:00"}};
    for (const auto& c : cases)
        EXPECT_EQ(FloatToStringTime(c.time), c.label) << c.time;
}

// Chapters built in code skip the loader's bounds: the pool a wave asks for must still be
// computed without overflow (2 * INT_MAX) and stay within what a chapter may make.
TEST_F(ChapterConfigTest, PoolSizeIsTwiceTheCountWithinTheChaptersLimit) {
    const struct {
        int count;
        int pool;
    } cases[] = {{5, 10},
                 {MAX_WAVE_COUNT, 2 * MAX_WAVE_COUNT},
                 {MAX_CHAPTER_POOL_MOBS / 2, MAX_CHAPTER_POOL_MOBS},
                 {MAX_CHAPTER_POOL_MOBS, MAX_CHAPTER_POOL_MOBS},
                 {std::numeric_limits<int>::max(), MAX_CHAPTER_POOL_MOBS},
                 {0, 0},
                 {-4, 0}};
    for (const auto& c : cases) {
        const Wave wave({WaveMob(&a)}, 10.0f, c.count, ring);
        EXPECT_EQ(wave.PoolSize(), c.pool) << c.count;
    }
}

TEST_F(ChapterConfigTest, ValidationWritesWaveAndChapterLabels) {
    ChapterConfig chapter = MakeChapter({MakeWave(30, 10), MakeWave(20, 1), MakeWave(40, 1)});
    const char* expected[][2] = {{"00:00", "00:30"}, {"00:30", "00:50"}, {"00:50", "01:30"}};
    // Each wave starts where the one before it ends: 30, then 30 + 20 = 50, then 50 + 40 = 90 s.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(chapter.GetWave(i)->waveStartTime, expected[i][0]);
        EXPECT_EQ(chapter.GetWave(i)->waveEndTime, expected[i][1]);
    }
    EXPECT_EQ(chapter.chapterTime, "01:30");
    EXPECT_EQ(chapter.GetWave(3), nullptr);

    // Durations, not chapter starts, decide GetWaveByTime.
    EXPECT_EQ(chapter.GetWaveByTime(35), chapter.GetWave(1));
    // 10 lies inside the first wave's span of 0 to 30, but below all three durations, so no wave
    // is found.
    EXPECT_EQ(chapter.GetWaveByTime(10), nullptr);

    // The spawn interval is time over count: 30 / 10 = 3 s, and a count of zero gives infinity.
    EXPECT_FLOAT_EQ(chapter.GetWave(0)->GetSpawnTime(), 3.0f);
    EXPECT_TRUE(std::isinf(MakeWave(30, 0).GetSpawnTime()));
    // Halfway from 10 to 110 the curve gives 60, which the multiplier of 2 doubles.
    EXPECT_FLOAT_EQ(chapter.GetLevelByTime(0.5f), 120.0f);
}

TEST_F(ChapterConfigTest, ChapterWithoutWaves) {
    ChapterConfig chapter = MakeChapter({});
    EXPECT_EQ(chapter.Waves(), 0);
    EXPECT_EQ(chapter.GetWave(0), nullptr);
    EXPECT_EQ(chapter.chapterTime, "00:00");
}

TEST_F(ChapterConfigTest, RunTimeCopySharesWavesAndScalesOnlyItsOwnRows) {
    ChapterConfig authored = MakeChapter({MakeWave(30, 10)});
    ChapterConfig copy;
    copy.CopyFrom(authored);
    EXPECT_EQ(copy.SharedWaves(), authored.SharedWaves());
    EXPECT_EQ(&copy.LevelCurve(), &authored.LevelCurve());
    EXPECT_FLOAT_EQ(copy.CurveMultiplier(), 2.0f);
    EXPECT_TRUE(copy.chapterTime.empty());
    // The rows must be separate objects, or scaling a run would change the authored chapter.
    ASSERT_NE(copy.GetEnemyData(&b), authored.GetEnemyData(&b));

    // Repeated calls compound: health 20 * 1.5 * 1.5 = 45 and damage 8 * 2.25 = 18, while speed
    // and experience stay.
    copy.IncreaseParamsBy(1.5f);
    copy.IncreaseParamsBy(1.5f);
    const Enemy& row = *copy.GetEnemyData(&b);
    EXPECT_FLOAT_EQ(row.Health(), 45.0f);
    EXPECT_FLOAT_EQ(row.Damage(), 18.0f);
    EXPECT_FLOAT_EQ(row.Speed(), 2.0f);
    EXPECT_FLOAT_EQ(row.Experience(), 5.0f);
    EXPECT_FLOAT_EQ(authored.GetEnemyData(&b)->Health(), 20.0f);
    EXPECT_FLOAT_EQ(authored.GetEnemyData(&b)->Damage(), 8.0f);
    EXPECT_EQ(copy.GetEnemyData(nullptr), nullptr);
}

}  // namespace
}  // namespace dg
