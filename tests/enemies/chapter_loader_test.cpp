/*
 * Follows chapters from JSON text to loaded objects. LoadChapter reads a chapter with its enemy
 * table and patterns, turns mob names into prefabs through a lookup, and answers with a chapter or
 * an error naming file and field; ConvertTasks rewrites a chapter's waves from a task file that
 * gives mobs as table row numbers. The fixture puts a good table and patterns in a temporary
 * directory, and its tests add or replace files there before loading. Mobs are compared by prefab
 * address, so lookup and expectations must use the same prefab set. The shipped chapter is loaded
 * too and held to rules on length, mobs and bosses.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "content/enemy_prefabs.h"
#include "content/shipped_balance.h"
#include "content/weapon_prefabs.h"
#include "enemies/chapter_loader.h"
#include "enemies/convert_tasks.h"
#include "enemies/diagonal_pattern.h"

namespace dg {
namespace {

namespace fs = std::filesystem;

// Replaces the file's whole content. The temporary stream closes at the end of the statement, so
// the text is on disk before a loader opens the file.
void Write(const fs::path& file, const std::string& text) {
    std::ofstream(file) << text;
}

// Gives the whole file as one string, so a test can show that a refused conversion left the
// chapter's text unchanged. A file that cannot be opened reads as empty.
std::string Read(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Gives each test its own directory with two patterns and a two-row table, MobCrab in row 0 and
// MobArrow in row 1. The chapter itself is left to the test. MobBrute has no row here, which one
// of the rejection cases relies on.
struct ChapterFiles : ::testing::Test {
    ChapterFiles() {
        // The test's name is part of the path, so tests of this fixture do not overwrite each
        // other's files.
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

    // Takes the JSON array for '_waves' as text and wraps it in an otherwise good chapter, so a
    // failure comes from the waves. The name "table" leads to table.json beside the chapter, and
    // the curve runs from 5 at time 0 to 300 at time 1.
    Result<std::shared_ptr<ChapterConfig>> LoadWaves(const std::string& waves) {
        Write(dir / "chapter.json", R"({"_enemyConfig": "table", "_waves": )" + waves +
                                        R"(, "_levelCurve": [[0, 5], [1, 300]]})");
        return LoadChapter(dir / "chapter.json", lookup);
    }

    fs::path dir;
    EnemyPrefabs prefabs{test::ShippedBalance()};
    // The lambda holds the fixture's address and hands out pointers into prefabs, so a loaded
    // chapter's mobs are to be used only while the fixture lives.
    TemplateLookup lookup = [this](std::string_view name) { return prefabs.FindMob(name); };
};

TEST_F(ChapterFiles, LoadsWavesPatternsAndRowsByName) {
    // The second wave carries a stale label on purpose: the loader must work out its own from the
    // durations. The first wave lasts 30 s, so the second starts at 00:30, and 30 + 15 gives a
    // chapter time of 00:45.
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
    // The chapter has no '_curveMultiplier', and the curve's last value of 300 comes back
    // unscaled.
    EXPECT_FLOAT_EQ(c.GetLevelByTime(1.0f), 300.0f);
}

// Each of these would misbehave only at run time; the loader stops them with the file and
// the wave in the message.
TEST_F(ChapterFiles, RejectsChaptersThatCannotRun) {
    // The expected texts are fragments, not whole messages, and may leave out the tail. Indices
    // count from zero, so '_waves[1]._mobs' is the second wave's list.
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
         "field '_waves[0]._count': a wave spawns at most 5000 mobs"},
        {R"([{"_time": 30, "_count": 5, "_pattern": "ring", "_mobs": ["MobBrute"]}])",
         "field '_waves[0]._mobs[0]': template 'MobBrute' has no row in enemy table 'table'"},
        {R"([{"_time": 30, "_count": 5, "_pattern": "ring", "_mobs": ["MobNone"]}])",
         "field '_waves[0]._mobs[0]': unknown template 'MobNone'"},
        {R"([{"_time": 30, "_count": 5, "_pattern": "spiral", "_mobs": ["MobCrab"]}])",
         "field '_waves[0]._pattern': unknown pattern 'spiral'"},
    };
    for (const auto& c : cases) {
        auto chapter = LoadWaves(c.waves);
        // Must stop the test on a chapter that loads, because the next lines read its error.
        ASSERT_FALSE(chapter) << c.waves;
        EXPECT_NE(chapter.Error().Message().find((dir / "chapter.json").string()),
                  std::string::npos);
        EXPECT_NE(chapter.Error().Message().find(c.expected), std::string::npos)
            << chapter.Error().Message();
    }
}

// One slip at a time in an otherwise good chapter, its enemy table or its patterns: the load
// stops with the file, the field and what is wrong, the exact message.
TEST_F(ChapterFiles, RefusesValuesOutOfTheirRange) {
    // These pieces are put together into the three good files. Each case's good text has to match
    // one of them letter for letter, spaces included, so a change here needs the same change in
    // the cases below.
    const std::string wave =
        R"({"_time": 30, "_count": 5, "_pattern": "ring", "_mobs": ["MobCrab"]})";
    const std::string table =
        R"({"_mob": "MobCrab", "_health": 10, "_damage": 5, "_speed": 3, "_experience": 1})";
    const std::string ring =
        R"({"name": "ring", "type": "CirclePattern", "_insideRadius": 5, "_outsideRadius": 6})";
    const std::string wedge =
        R"({"name": "wedge", "type": "DiagonalPattern", "_angles": [90], "_radius": 10})";
    const std::string curve = R"("_levelCurve": [[0, 5], [1, 300]])";
    struct Case {
        const char* file;  // the file the slip is in
        const char* good;  // what that file has
        const char* bad;   // the slip
        const char* message;
    };
    // The bounds differ by field: health, speed, radii and wave time must be above 0, while damage
    // and experience may be 0. An outside radius of 4 is within 0 to 500 and fails only against
    // the inside radius of 5; 600 fails the range itself. Patterns are written ring first, so
    // patterns[1] is the wedge.
    const Case cases[] = {
        {"chapter.json", R"("_time": 30)", R"("_time": 0)",
         "field '_waves[0]._time': must be above 0 and at most 3600, got 0"},
        {"chapter.json", R"("_time": 30)", R"("_time": -2)",
         "field '_waves[0]._time': must be above 0 and at most 3600, got -2"},
        {"chapter.json", R"("_count": 5)", R"("_count": 2147483647)",
         "field '_waves[0]._count': a wave spawns at most 5000 mobs (each is made when the run "
         "starts), got 2147483647"},
        {"chapter.json", R"("_count": 5)", R"("_count": 1000000)",
         "field '_waves[0]._count': a wave spawns at most 5000 mobs (each is made when the run "
         "starts), got 1000000"},
        {"chapter.json", R"("_levelCurve": [[0, 5], [1, 300]])", R"("_levelCurve": [])",
         "field '_levelCurve': needs at least one key"},
        {"chapter.json", R"("_levelCurve": [[0, 5], [1, 300]])",
         R"("_levelCurve": [[0, 0], [1, 300]])",
         "field '_levelCurve': the experience for a level must be above 0 and at most 1e+06, got "
         "0 at time 0"},
        {"chapter.json", R"("_levelCurve": [[0, 5], [1, 300]])",
         R"("_levelCurve": [[0, 5], [1, 300]], "_curveMultiplier": 0)",
         "field '_curveMultiplier': must be above 0 and at most 1000, got 0"},
        {"table.json", R"("_health": 10)", R"("_health": 0)",
         "field '_enemies[0]._health': must be above 0 and at most 1e+06, got 0"},
        {"table.json", R"("_damage": 5)", R"("_damage": -5)",
         "field '_enemies[0]._damage': must be from 0 to 1e+06, got -5"},
        {"table.json", R"("_speed": 3)", R"("_speed": 0)",
         "field '_enemies[0]._speed': must be above 0 and at most 1000, got 0"},
        {"table.json", R"("_experience": 1)", R"("_experience": -1)",
         "field '_enemies[0]._experience': must be from 0 to 1e+06, got -1"},
        {"patterns.json", R"("_insideRadius": 5)", R"("_insideRadius": 0)",
         "field 'patterns[0]._insideRadius': must be above 0 and at most 500, got 0"},
        {"patterns.json", R"("_outsideRadius": 6)", R"("_outsideRadius": 4)",
         "field 'patterns[0]._outsideRadius': must not be less than '_insideRadius' (5), got 4"},
        {"patterns.json", R"("_outsideRadius": 6)", R"("_outsideRadius": 600)",
         "field 'patterns[0]._outsideRadius': must be above 0 and at most 500, got 600"},
        {"patterns.json", R"("_radius": 10)", R"("_radius": -10)",
         "field 'patterns[1]._radius': must be above 0 and at most 500, got -10"},
        {"patterns.json", R"("_angles": [90])", R"("_angles": [90, 720])",
         "field 'patterns[1]._angles[1]': must be from -360 to 360, got 720"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bad);
        // Built afresh for each case and all three files rewritten, so the slip from the case
        // before is gone.
        std::string texts[] = {
            R"({"_enemyConfig": "table", "_waves": [)" + wave + "], " + curve + "}",
            R"({"_enemies": [)" + table + "]}", R"({"patterns": [)" + ring + ", " + wedge + "]}"};
        const char* names[] = {"chapter.json", "table.json", "patterns.json"};
        for (size_t f = 0; f < std::size(names); ++f) {
            if (std::string(names[f]) == c.file) {
                // Only the first match is replaced. Without the check, a good text that no longer
                // occurs would make replace throw instead of failing the case under its trace.
                const size_t at = texts[f].find(c.good);
                ASSERT_NE(at, std::string::npos);
                texts[f].replace(at, std::string(c.good).size(), c.bad);
            }
            Write(dir / names[f], texts[f]);
        }
        auto chapter = LoadChapter(dir / "chapter.json", lookup);
        ASSERT_FALSE(chapter);
        EXPECT_EQ(chapter.Error().Message(), (dir / c.file).string() + ": " + c.message);
    }
}

// Each mob kind's pool is twice its largest wave's count: waves within their own bound still
// add up past what the chapter may make at the start, and the wave that does it is named.
TEST_F(ChapterFiles, RefusesPoolsPastTheChaptersLimit) {
    // Builds one wave of a single mob kind; only count and mob matter to the pool sums.
    const auto wave = [](int count, const char* mob) {
        return R"({"_time": 30, "_count": )" + std::to_string(count) +
               R"(, "_pattern": "ring", "_mobs": [")" + mob + R"("]})";
    };
    // Replaces the fixture's table to add MobBrute; without its row the last wave would be refused
    // for the missing row and not for the pool size.
    Write(dir / "table.json",
          R"({"_enemies": [{"_mob": "MobCrab", "_health": 1, "_damage": 1, "_speed": 1,
              "_experience": 1}, {"_mob": "MobArrow", "_health": 1, "_damage": 1, "_speed": 1,
              "_experience": 1}, {"_mob": "MobBrute", "_health": 1, "_damage": 1, "_speed": 1,
              "_experience": 1}]})");
    // One kind's pool is its largest wave's, not the sum over its waves.
    auto fits = LoadWaves("[" + wave(5000, "MobCrab") + ", " + wave(5000, "MobCrab") + ", " +
                          wave(5000, "MobArrow") + "]");
    ASSERT_TRUE(fits) << fits.Error().Message();
    // The first two waves fill the limit of 20000. The third adds nothing, as MobCrab's largest
    // wave is still 5000. The fourth brings a new kind with a pool of 2, making 20002, so the
    // error names _waves[3].
    auto over = LoadWaves("[" + wave(5000, "MobCrab") + ", " + wave(5000, "MobArrow") + ", " +
                          wave(1, "MobCrab") + ", " + wave(1, "MobBrute") + "]");
    ASSERT_FALSE(over);
    EXPECT_EQ(over.Error().Message(),
              (dir / "chapter.json").string() +
                  ": field '_waves[3]._count': the chapter's mob pools would hold 20002 mobs, at "
                  "most 20000 (a mob kind's pool is twice its largest wave's count)");
}

// A task wave the chapter loader would refuse is refused by the converter, which would
// otherwise write a chapter the game cannot start.
TEST_F(ChapterFiles, ConvertTasksRefusesWavesTheChapterCannotRun) {
    const struct {
        const char* wave;
        const char* expected;
    } cases[] = {
        {R"({"_time": -30, "_count": 5, "_mobs": ["mob 0"]})",
         "tasks.json: field '_waves[0]._time': must be above 0 and at most 3600, got -30"},
        {R"({"_time": 0, "_count": 5, "_mobs": ["mob 0"]})",
         "tasks.json: field '_waves[0]._time': must be above 0 and at most 3600, got 0"},
        {R"({"_time": 30, "_count": 5001, "_mobs": ["mob 0"]})",
         "tasks.json: field '_waves[0]._count': a wave spawns at most 5000 mobs"},
    };
    // This chapter has no waves and no curve keys, so LoadChapter would refuse it, yet the
    // converter gets as far as the task waves. It serves as the text that must survive a refusal.
    const std::string original = R"({"_enemyConfig": "table", "_waves": [], "_levelCurve": []})";
    for (const auto& c : cases) {
        Write(dir / "chapter.json", original);
        Write(dir / "tasks.json", std::string(R"({"_enemyConfig": {"_enemies": []},
            "_pattern": "ring", "_waves": [)") +
                                      c.wave + "]}");
        std::string error;
        EXPECT_EQ(ConvertTasks(dir / "tasks.json", dir / "chapter.json", error), 1) << c.wave;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        // Comparing the whole text shows that nothing was written before the refusal, not even a
        // partial file.
        EXPECT_EQ(Read(dir / "chapter.json"), original);
    }
}

// Holds the shipped chapter to its design rules, so an edit to the chapter's data that breaks one
// fails here.
TEST(DefaultChapter, LoadsAndLastsEightToTwelveMinutesWithEveryMobKind) {
    EnemyPrefabs prefabs{test::ShippedBalance()};
    // The shooting mob fires the weapons' bullets, so its template is with the weapons.
    const WeaponPrefabs weapons(test::ShippedBalance(), {});
    const Prefab& gunner = weapons.ShootingMobTemplate();
    auto chapter = LoadChapter(fs::path(DRIFTGRID_ASSET_DIR) / "chapters" / "chapter_1.json",
                               [&](std::string_view name) {
                                   // The gunner is matched by name first and all other names go to
                                   // the enemy prefabs. The chapter keeps pointers from both sets,
                                   // so both have to outlive it.
                                   return name == gunner.Name() ? &gunner : prefabs.FindMob(name);
                               });
    ASSERT_TRUE(chapter) << chapter.Error().Message();
    const ChapterConfig& c = *chapter.Value();
    float total = 0.0f;
    // A set, because a mob may appear in several waves and is checked once below.
    std::set<const Prefab*> used;
    for (int w = 0; w < c.Waves(); ++w) {
        total += c.GetWave(w)->GetTime();
        for (int m = 0; m < c.GetWave(w)->Mobs(); ++m)
            used.insert(c.GetWave(w)->GetMob(m));
    }
    // Wave times are in seconds, so the allowed range is 480 to 720.
    EXPECT_GE(total, 8 * 60.0f);
    EXPECT_LE(total, 12 * 60.0f);
    for (const std::string& name : prefabs.MobNames())
        EXPECT_TRUE(used.count(prefabs.FindMob(name))) << name;
    EXPECT_TRUE(used.count(&gunner));
    // Every kind is worth killing, the mini-boss and the bosses too.
    for (const Prefab* mob : used) {
        // Stops on a missing row, since the next line reads through the pointer.
        ASSERT_NE(c.GetEnemyData(mob), nullptr) << mob->Name();
        EXPECT_GT(c.GetEnemyData(mob)->Experience(), 0.0f) << mob->Name();
    }
    // Each boss leads a wave of its own and fights alone.
    for (const char* boss : {"BossGolem", "BossWhale", "BossWorm"}) {
        int led = 0;
        for (int w = 0; w < c.Waves(); ++w) {
            const Wave& wave = *c.GetWave(w);
            // A wave counts as the boss's when the boss is its first entry. That wave must spawn
            // one mob and list one kind, and there must be exactly one such wave for each boss.
            if (wave.GetMob(0) != prefabs.FindMob(boss)) continue;
            ++led;
            EXPECT_EQ(wave.GetCount(), 1) << boss;
            EXPECT_EQ(wave.Mobs(), 1) << boss;
        }
        EXPECT_EQ(led, 1) << boss;
    }
    // The first mob comes within 3 s.
    EXPECT_LE(c.GetWave(0)->GetSpawnTime(), 3.0f);
}

// The number counts rows from zero and must be below the table size, here 2, so 0 and 1 are valid
// and 2 is not. Words after the second are ignored. Two spaces in a row make an empty second word,
// which is refused as not being a number.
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
        // The result is empty on failure, and the reason is then in error.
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
    // The row numbers point into the chapter's table.json, not the table inside the task file:
    // that one has a single row, yet "mob 1" becomes MobArrow. The first word is free, as "any 1
    // x" shows, and the unrelated '_experienceByMob' does no harm.
    Write(dir / "tasks.json", R"({"_enemyConfig": {"_enemies": [{"_health": 1, "_damage": 1,
        "_speed": 1, "_experience": 1}]}, "_experienceByMob": "note", "_pattern": "ring",
        "_waves": [{"_time": 30, "_count": 5, "_mobs": ["mob 1", "mob 0"]},
                   {"_time": 45, "_count": 9, "_mobs": ["any 1 x"]}]})");
    std::string error;
    ASSERT_EQ(ConvertTasks(dir / "tasks.json", dir / "chapter.json", error), 0) << error;

    // Hides the fixture's member of the same name. The expectations below compare addresses, so
    // they and the lookup must both use this set.
    EnemyPrefabs prefabs{test::ShippedBalance()};
    auto chapter = LoadChapter(dir / "chapter.json",
                               [&](std::string_view name) { return prefabs.FindMob(name); });
    ASSERT_TRUE(chapter) << chapter.Error().Message();
    const ChapterConfig& c = *chapter.Value();
    ASSERT_EQ(c.Waves(), 2);
    EXPECT_EQ(c.GetWave(0)->GetMob(0), prefabs.FindMob("MobArrow"));
    EXPECT_EQ(c.GetWave(0)->GetMob(1), prefabs.FindMob("MobCrab"));
    EXPECT_EQ(c.GetWave(1)->GetCount(), 9);
    // The task file names one pattern for all its waves, and both get the same object rather than
    // equal copies.
    EXPECT_EQ(c.GetWave(0)->GetPattern(), c.GetWave(1)->GetPattern());
    EXPECT_FLOAT_EQ(c.CurveMultiplier(), 3.0f);
    // The old curve and multiplier survive the conversion: 7 at time 0 times 3 is 21.
    EXPECT_FLOAT_EQ(c.GetLevelByTime(0.0f), 21.0f);
    // The converter also writes the total time into the file: 30 + 45 = 75 s, or 01:15.
    EXPECT_NE(Read(dir / "chapter.json").find("\"_chapterTime\": \"01:15\""), std::string::npos);
}

TEST_F(ChapterFiles, ConvertTasksStopsAtTheFirstBadEntryAndLeavesTheChapter) {
    const std::string original = R"({"_enemyConfig": "table", "_waves": [], "_levelCurve": []})";
    Write(dir / "chapter.json", original);
    // The first wave and the first entry of the second are good, so the error must point at the
    // later entry, and the good wave must not reach the chapter file.
    Write(dir / "tasks.json", R"({"_enemyConfig": {"_enemies": []}, "_pattern": "ring",
        "_waves": [{"_time": 30, "_count": 5, "_mobs": ["mob 1"]},
                   {"_time": 30, "_count": 5, "_mobs": ["mob 0", "mob 7"]}]})");
    std::string error;
    EXPECT_EQ(ConvertTasks(dir / "tasks.json", dir / "chapter.json", error), 1);
    EXPECT_NE(error.find("tasks.json: field '_waves[1]._mobs[1]': 'mob 7': row 7"),
              std::string::npos)
        << error;
    EXPECT_EQ(Read(dir / "chapter.json"), original);

    // The chapter has to exist beforehand, as the converter only replaces its waves; the error
    // names the absent file.
    EXPECT_EQ(ConvertTasks(dir / "tasks.json", dir / "missing.json", error), 1);
    EXPECT_NE(error.find("missing.json"), std::string::npos) << error;
}

}  // namespace
}  // namespace dg
