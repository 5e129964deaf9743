#include "app/binary_run.h"

namespace dg::test {
namespace {

struct ConvertTasksCli : BinaryRun {
    ConvertTasksCli() {
        Write("patterns.json", R"({"patterns": [{"name": "ring", "type": "CirclePattern",
            "_insideRadius": 5, "_outsideRadius": 6}]})");
        Write("table.json", R"({"_enemies": [{"_mob": "MobCrab", "_health": 10, "_damage": 5,
            "_speed": 3, "_experience": 1}, {"_mob": "MobArrow", "_health": 8, "_damage": 6,
            "_speed": 6, "_experience": 2}]})");
        Write("chapter.json", CHAPTER);
    }
    static constexpr const char* CHAPTER =
        R"({"_enemyConfig": "table", "_waves": [], "_levelCurve": [[0, 5], [1, 50]]})";
};

TEST_F(ConvertTasksCli, ConvertsATaskFile) {
    Write("tasks.json", R"({"_enemyConfig": {"_enemies": []}, "_pattern": "ring",
        "_waves": [{"_time": 30, "_count": 5, "_mobs": ["mob 1", "mob 0"]}]})");
    ASSERT_EQ(Run("convert-tasks " + Path("tasks.json") + " " + Path("chapter.json")), 0)
        << Output();
    const std::string chapter = Read("chapter.json");
    EXPECT_NE(chapter.find("MobArrow"), std::string::npos) << chapter;
    EXPECT_NE(chapter.find("\"_chapterTime\": \"00:30\""), std::string::npos) << chapter;
}

TEST_F(ConvertTasksCli, ABadTaskFileIsReportedAndTheChapterKept) {
    Write("tasks.json", R"({"_enemyConfig": {"_enemies": []}, "_pattern": "ring",
        "_waves": [{"_time": 30, "_count": 5, "_mobs": ["mob 9"]}]})");
    EXPECT_EQ(Run("convert-tasks " + Path("tasks.json") + " " + Path("chapter.json")), 1);
    const std::string log = Output();
    EXPECT_NE(log.find("convert-tasks: "), std::string::npos) << log;
    EXPECT_NE(log.find("tasks.json: field '_waves[0]._mobs[0]'"), std::string::npos) << log;
    EXPECT_EQ(Read("chapter.json"), CHAPTER);

    EXPECT_NE(Run("convert-tasks " + Path("tasks.json")), 0);  // OUT is required
}

}  // namespace
}  // namespace dg::test
