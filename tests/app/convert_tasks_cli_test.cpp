/*
 * Runs convert-tasks on small files written for each test and checks the rewritten chapter or, for
 * bad input, the message and the untouched chapter. The fixture lays down a pattern list, a mob
 * table and a chapter that names the table; each test adds its own task file and passes the
 * chapter as the output path.
 */
#include <sys/stat.h>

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
    // A constant, so that tests can compare the file with it byte for byte after a refused
    // conversion.
    static constexpr const char* CHAPTER =
        R"({"_enemyConfig": "table", "_waves": [], "_levelCurve": [[0, 5], [1, 50]]})";
};

// Mobs are numbered from 0 in the table, so "mob 1" is MobArrow. Neither that name nor a chapter
// time is in the starting chapter, so finding them shows it was rewritten; 30 seconds become
// "00:30".
TEST_F(ConvertTasksCli, ConvertsATaskFile) {
    Write("tasks.json", R"({"_enemyConfig": {"_enemies": []}, "_pattern": "ring",
        "_waves": [{"_time": 30, "_count": 5, "_mobs": ["mob 1", "mob 0"]}]})");
    ASSERT_EQ(Run("convert-tasks " + Path("tasks.json") + " " + Path("chapter.json")), 0)
        << Output();
    const std::string chapter = Read("chapter.json");
    EXPECT_NE(chapter.find("MobArrow"), std::string::npos) << chapter;
    EXPECT_NE(chapter.find("\"_chapterTime\": \"00:30\""), std::string::npos) << chapter;
}

// The table has two mobs, so "mob 9" points past its end. The message must lead to the exact
// element, by file, wave and place in the list.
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

// Paths that are not files: each is named with its problem, exit code 1, nothing written.
TEST_F(ConvertTasksCli, PathsThatAreNotFilesAreRefused) {
    Write("tasks.json", R"({"_enemyConfig": {"_enemies": []}, "_pattern": "ring",
        "_waves": [{"_time": 30, "_count": 5, "_mobs": ["mob 0"]}]})");
    std::filesystem::create_directory(dir / "folder");
    // Opening a pipe with nobody at the other end blocks, so a program that simply opened it would
    // hang until the time limit and not return 1.
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
    // A link to itself, which the system refuses to follow.
    std::filesystem::create_symlink("loop", dir / "loop");
    struct Case {
        const char* in;
        const char* out;
        const char* message;
    };
    for (const Case c : {Case{"tasks.json", "folder", "folder: is a directory, not a file"},
                         Case{"tasks.json", "pipe", "pipe: is not a regular file (a named pipe)"},
                         Case{"tasks.json", "loop", "loop: cannot open the file (Too many levels"},
                         Case{"folder", "chapter.json", "folder: is a directory, not a file"}}) {
        SCOPED_TRACE(std::string(c.in) + " -> " + c.out);
        EXPECT_EQ(Run("convert-tasks " + Path(c.in) + " " + Path(c.out)), 1);
        const std::string log = Output();
        EXPECT_NE(log.find(c.message), std::string::npos) << log;
        // The C++ runtime prints this word when an exception goes uncaught, so the error must have
        // been handled.
        EXPECT_EQ(log.find("terminate"), std::string::npos) << log;
    }
    EXPECT_EQ(Read("chapter.json"), CHAPTER);
}

}  // namespace
}  // namespace dg::test
