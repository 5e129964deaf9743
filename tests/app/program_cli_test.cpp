#include <unistd.h>

#include "app/binary_run.h"
#include "platform/store/data_dir_lock.h"

namespace dg::test {
namespace {

using ProgramCli = BinaryRun;

// This test process holds the data directory, as a running game would: the program must not
// open the store there at all, and must say who holds it.
TEST_F(ProgramCli, ADataDirectoryInUseIsRefused) {
    std::filesystem::create_directories(dir / "data");
    DataDirLock::Refusal refusal;
    auto held = DataDirLock::Acquire(dir / "data", refusal);
    ASSERT_NE(held, nullptr) << refusal.message;

    EXPECT_EQ(Run("--headless --frames 1 --data-dir " + Path("data")), 3);
    const std::string log = Output();
    EXPECT_NE(log.find((dir / "data").string() + " is in use"), std::string::npos) << log;
    EXPECT_NE(log.find("process " + std::to_string(getpid())), std::string::npos) << log;
    EXPECT_FALSE(std::filesystem::exists(dir / "data" / "settings.db"));

    held.reset();
    EXPECT_EQ(Run("--headless --frames 1 --data-dir " + Path("data")), 0) << Output();
}

// Optional data files that cannot even be looked at stop the start with their name, instead
// of a filesystem exception ending the process.
TEST_F(ProgramCli, ASymbolicLinkLoopInTheAssetsIsReported) {
    const std::filesystem::path assets = DRIFTGRID_ASSET_DIR;
    for (const char* file : {"units.json", "weapons.json"}) {
        SCOPED_TRACE(file);
        std::filesystem::remove_all(dir / "assets");
        std::filesystem::copy(assets, dir / "assets", std::filesystem::copy_options::recursive);
        std::filesystem::remove(dir / "assets" / file);
        std::filesystem::create_symlink(file, dir / "assets" / file);
        EXPECT_EQ(
            Run("--headless --frames 2 --assets " + Path("assets") + " --data-dir " + Path("data")),
            1);
        const std::string log = Output();
        EXPECT_NE(log.find(file + std::string(": cannot open the file (Too many levels")),
                  std::string::npos)
            << log;
    }
}

// The report is opened before the run, so an hour of play is not spent on a report that
// cannot be kept; the reason is given.
TEST_F(ProgramCli, AnUnwritableReportIsRefusedBeforeTheRun) {
    std::filesystem::create_directory(dir / "folder");
    struct Case {
        const char* report;
        const char* reason;
    };
    for (const Case c :
         {Case{"missing/r.json", "No such file or directory"}, Case{"folder", "Is a directory"}}) {
        SCOPED_TRACE(c.report);
        EXPECT_EQ(Run("--autopilot --minutes 60 --report " + Path(c.report) + " --data-dir " +
                      Path("data")),
                  2);
        const std::string log = Output();
        EXPECT_NE(
            log.find("cannot write the report to " + (dir / c.report).string() + ": " + c.reason),
            std::string::npos)
            << log;
    }
}

}  // namespace
}  // namespace dg::test
