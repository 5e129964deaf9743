#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "content/enemy_prefabs.h"
#include "enemies/chapter_loader.h"
#include "enemies/convert_tasks.h"
#include "enemies/diagonal_pattern.h"

namespace dg {
namespace {

namespace fs = std::filesystem;

void Write(const fs::path& file, const std::string& text) {
    std::ofstream(file) << text;
}

std::string Read(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct ChapterFiles : ::testing::Test {
    ChapterFiles() {
        dir = fs::temp_directory_path() /
              ("dg_chapter_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        Write(dir / "patterns.json",
              R"({"patterns": [{"name": "ring", "type": "CirclePattern", "_insideRadius": 5,
                  "_outsideRadius": 6}, {"name": "wedge", "type": "DiagonalPattern",
                  "_angles": [90], "_radius": 10}]})");
        Write(dir / "table.json",
              R"({"_enemies": [{"_mob": "MobCrab", "_health": 10, "_damage": 5, "_speed": 3,
                  "_experience": 1}, {"_mob": "MobArrow", "_health": 8, "_damage": 6,
                  "_speed": 6, "_experience": 2}]})");
    }
    ~ChapterFiles() override { fs::remove_all(dir); }

    Result<std::shared_ptr<ChapterConfig>> LoadWaves(const std::string& waves) {
        Write(dir / "chapter.json", R"({"_enemyConfig": "table", "_waves": )" + waves +
                                        R"(, "_levelCurve": [[0, 5], [1, 300]]})");
        return LoadChapter(dir / "chapter.json", lookup);
    }

    fs::path dir;
    EnemyPrefabs prefabs;
    TemplateLookup lookup = [this](std::string_view name) { return prefabs.FindMob(name); };
};

TEST_F(ChapterFiles, LoadsWavesPatternsAndRowsByName) {
    auto chapter = LoadWaves(R"([{"_time": 30, "_count": 10, "_pattern": "ring",
        "_mobs": ["MobCrab", "MobArrow"]}, {"_time": 15, "_count": 8, "_pattern": "wedge",
        "_mobs": ["MobArrow"], "WaveStartTime": "stale"}])");
    ASSERT_TRUE(chapter) << chapter.Error().Message();
    const ChapterConfig& c = *chapter.Value();
    ASSERT_EQ(c.Waves(), 2);
    EXPECT_EQ(c.GetWave(0)->GetMob(1), prefabs.FindMob("MobArrow"));
    EXPECT_NE(dynamic_cast<const DiagonalPattern*>(c.GetWave(1)->GetPattern()), nullptr);
    EXPECT_EQ(c.GetWave(1)->waveStartTime, "00:30");
    EXPECT_EQ(c.chapterTime, "00:45");
    EXPECT_FLOAT_EQ(c.GetEnemyData(prefabs.FindMob("MobArrow"))->Speed(), 6.0f);
    EXPECT_FLOAT_EQ(c.GetLevelByTime(1.0f), 300.0f);
}

// Each of these would misbehave only at run time; the loader stops them with the file and
// the wave in the message.
TEST_F(ChapterFiles, RejectsChaptersThatCannotRun) {
    const struct {
        const char* waves;
        const char* expected;
    } cases[] = {
        {"[]", "chapter.json: field '_waves': a chapter needs at least one wave"},
        {R"([{"_time": 30, "_count": 5, "_pattern": "ring", "_mobs": ["MobCrab"]},
             {"_time": 30, "_count": 5, "_pattern": "ring", "_mobs": []}])",
         "field '_waves[1]._mobs': a wave needs at least one mob entry"},
        {R"([{"_time": 30, "_count": 0, "_pattern": "ring", "_mobs": ["MobCrab"]}])",
         "field '_waves[0]._count': a wave must spawn at least one mob"},
        // The wave's end would ask for two billion spawn points at once.
        {R"([{"_time": 0.5, "_count": 2000000000, "_pattern": "ring", "_mobs": ["MobCrab"]}])",
         "field '_waves[0]._count': a wave may spawn at most 100000 mobs"},
        {R"([{"_time": 30, "_count": 5, "_pattern": "ring", "_mobs": ["MobBrute"]}])",
         "field '_waves[0]._mobs[0]': template 'MobBrute' has no row in enemy table 'table'"},
        {R"([{"_time": 30, "_count": 5, "_pattern": "ring", "_mobs": ["MobNone"]}])",
         "field '_waves[0]._mobs[0]': unknown template 'MobNone'"},
        {R"([{"_time": 30, "_count": 5, "_pattern": "spiral", "_mobs": ["MobCrab"]}])",
         "field '_waves[0]._pattern': unknown pattern 'spiral'"},
    };
    for (const auto& c : cases) {
        auto chapter = LoadWaves(c.waves);
        ASSERT_FALSE(chapter) << c.waves;
        EXPECT_NE(chapter.Error().Message().find((dir / "chapter.json").string()),
                  std::string::npos);
        EXPECT_NE(chapter.Error().Message().find(c.expected), std::string::npos)
            << chapter.Error().Message();
    }
}

// A task wave the chapter loader would refuse is refused by the converter, which would
// otherwise write a chapter the game cannot start.
TEST_F(ChapterFiles, ConvertTasksRefusesWavesTheChapterCannotRun) {
    const struct {
        const char* wave;
        const char* expected;
    } cases[] = {
        {R"({"_time": -30, "_count": 5, "_mobs": ["mob 0"]})",
         "tasks.json: field '_waves[0]._time': a wave cannot last less than 0 s"},
        {R"({"_time": 30, "_count": 100001, "_mobs": ["mob 0"]})",
         "tasks.json: field '_waves[0]._count': a wave may spawn at most 100000 mobs"},
    };
    const std::string original = R"({"_enemyConfig": "table", "_waves": [], "_levelCurve": []})";
    for (const auto& c : cases) {
        Write(dir / "chapter.json", original);
        Write(dir / "tasks.json", std::string(R"({"_enemyConfig": {"_enemies": []},
            "_pattern": "ring", "_waves": [)") +
                                      c.wave + "]}");
        std::string error;
        EXPECT_EQ(ConvertTasks(dir / "tasks.json", dir / "chapter.json", error), 1) << c.wave;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_EQ(Read(dir / "chapter.json"), original);
    }
}

TEST(DefaultChapter, LoadsAndLastsEightToTwelveMinutesWithEveryMobKind) {
    EnemyPrefabs prefabs;
    auto chapter = LoadChapter(fs::path(DRIFTGRID_ASSET_DIR) / "chapters" / "chapter_1.json",
                               [&](std::string_view name) { return prefabs.FindMob(name); });
    ASSERT_TRUE(chapter) << chapter.Error().Message();
    const ChapterConfig& c = *chapter.Value();
    float total = 0.0f;
    std::set<const Prefab*> used;
    for (int w = 0; w < c.Waves(); ++w) {
        total += c.GetWave(w)->GetTime();
        for (int m = 0; m < c.GetWave(w)->Mobs(); ++m)
            used.insert(c.GetWave(w)->GetMob(m));
    }
    EXPECT_GE(total, 8 * 60.0f);
    EXPECT_LE(total, 12 * 60.0f);
    for (const std::string& name : prefabs.MobNames())
        EXPECT_TRUE(used.count(prefabs.FindMob(name))) << name;
    // The first mob comes within 3 s.
    EXPECT_LE(c.GetWave(0)->GetSpawnTime(), 3.0f);
}

TEST(TaskRowNumber, SecondWordIsTheRow) {
    const struct {
        const char* text;
        int row;  // -1: rejected
        const char* why;
    } cases[] = {{"mob 1", 1, ""},
                 {"mob 0 fast", 0, ""},
                 {"mob", -1, "fewer than two words"},
                 {"mob  1", -1, "not a decimal integer"},  // the empty piece is the second
                 {"mob x1", -1, "not a decimal integer"},
                 {"mob 2", -1, "row 2 is not in the enemy table"},
                 {"mob -1", -1, "row -1 is not in the enemy table"}};
    for (const auto& c : cases) {
        std::string error;
        auto row = TaskRowNumber(c.text, 2, error);
        if (c.row >= 0) {
            ASSERT_TRUE(row) << c.text << ": " << error;
            EXPECT_EQ(*row, c.row);
        } else {
            EXPECT_FALSE(row) << c.text;
            EXPECT_NE(error.find(c.why), std::string::npos) << error;
        }
    }
}

TEST_F(ChapterFiles, ConvertTasksRewritesTheWavesAndKeepsTheRest) {
    Write(dir / "chapter.json", R"({"_enemyConfig": "table", "_waves": [],
        "_levelCurve": [[0, 7], [1, 70]], "_curveMultiplier": 3})");
    Write(dir / "tasks.json", R"({"_enemyConfig": {"_enemies": [{"_health": 1, "_damage": 1,
        "_speed": 1, "_experience": 1}]}, "_experienceByMob": "note", "_pattern": "ring",
        "_waves": [{"_time": 30, "_count": 5, "_mobs": ["mob 1", "mob 0"]},
                   {"_time": 45, "_count": 9, "_mobs": ["any 1 x"]}]})");
    std::string error;
    ASSERT_EQ(ConvertTasks(dir / "tasks.json", dir / "chapter.json", error), 0) << error;

    EnemyPrefabs prefabs;
    auto chapter = LoadChapter(dir / "chapter.json",
                               [&](std::string_view name) { return prefabs.FindMob(name); });
    ASSERT_TRUE(chapter) << chapter.Error().Message();
    const ChapterConfig& c = *chapter.Value();
    ASSERT_EQ(c.Waves(), 2);
    EXPECT_EQ(c.GetWave(0)->GetMob(0), prefabs.FindMob("MobArrow"));
    EXPECT_EQ(c.GetWave(0)->GetMob(1), prefabs.FindMob("MobCrab"));
    EXPECT_EQ(c.GetWave(1)->GetCount(), 9);
    EXPECT_EQ(c.GetWave(0)->GetPattern(), c.GetWave(1)->GetPattern());
    EXPECT_FLOAT_EQ(c.CurveMultiplier(), 3.0f);
    EXPECT_FLOAT_EQ(c.GetLevelByTime(0.0f), 21.0f);
    EXPECT_NE(Read(dir / "chapter.json").find("\"_chapterTime\": \"01:15\""), std::string::npos);
}

TEST_F(ChapterFiles, ConvertTasksStopsAtTheFirstBadEntryAndLeavesTheChapter) {
    const std::string original = R"({"_enemyConfig": "table", "_waves": [], "_levelCurve": []})";
    Write(dir / "chapter.json", original);
    Write(dir / "tasks.json", R"({"_enemyConfig": {"_enemies": []}, "_pattern": "ring",
        "_waves": [{"_time": 30, "_count": 5, "_mobs": ["mob 1"]},
                   {"_time": 30, "_count": 5, "_mobs": ["mob 0", "mob 7"]}]})");
    std::string error;
    EXPECT_EQ(ConvertTasks(dir / "tasks.json", dir / "chapter.json", error), 1);
    EXPECT_NE(error.find("tasks.json: field '_waves[1]._mobs[1]': 'mob 7': row 7"),
              std::string::npos)
        << error;
    EXPECT_EQ(Read(dir / "chapter.json"), original);

    EXPECT_EQ(ConvertTasks(dir / "tasks.json", dir / "missing.json", error), 1);
    EXPECT_NE(error.find("missing.json"), std::string::npos) << error;
}

}  // namespace
}  // namespace dg
