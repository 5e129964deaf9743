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

// Every bad value is named with a readable range and ends with the usage code; the good ones
// at the edges of the ranges still run.
TEST_F(ProgramCli, CommandLineValuesAreCheckedWithPlainMessages) {
    std::filesystem::create_directory(dir / "folder");
    struct Case {
        std::string args;
        int code;
        std::string message;
    };
    const std::string minutes = "expected a number above 0, at most 100000";
    const std::string seconds = "expected a number above 0, at most 6000000 (seconds)";
    const std::string frames = "expected a whole number from 1 to 360000000";
    const std::string seeds = "expected a whole number from 0 to 18446744073709551615";
    const Case cases[] = {
        {"--autopilot --minutes nan", 2, "--minutes nan: " + minutes},
        {"--autopilot --minutes 1e300", 2, "--minutes 1e300: " + minutes},
        {"--autopilot --minutes 1e400", 2, "--minutes 1e400: " + minutes},
        {"--autopilot --minutes 0", 2, "--minutes 0: " + minutes},
        {"--autopilot --minutes=-2", 2, "--minutes -2: " + minutes},
        {"--autopilot --minutes 3x", 2, "--minutes 3x: " + minutes},
        {"--headless --exit-after nan", 2, "--exit-after nan: " + seconds},
        {"--headless --exit-after inf", 2, "--exit-after inf: " + seconds},
        {"--headless --frames 1e30", 2, "--frames 1e30: " + frames},
        {"--headless --frames 0", 2, "--frames 0: " + frames},
        {"--headless --frames 2.5", 2, "--frames 2.5: " + frames},
        {"--headless --frames 0x10", 2, "--frames 0x10: " + frames},
        {"--headless --seed=-1", 2, "--seed -1: " + seeds},
        {"--headless --seed 18446744073709551616", 2, "--seed 18446744073709551616: " + seeds},
        {"--headless --seed ' 7'", 2, "--seed  7: " + seeds},
        {"--headless --input-script " + Path("folder"), 2, "folder: is a directory, not a file"},
        {"--headless --window 10x10", 2, "--window 10x10: each side must be between 64"},
        {"--headless --no-such-option", 2, "no-such-option"},
        {"--headless --stress 50001", 2,
         "--stress 50001: expected a whole number from 1 to 50000 (mobs on the field)"},
        {"--headless --stress 0", 2, "--stress 0: expected a whole number from 1 to 50000"},
        {"--headless --frames 1 --stress 50", 0, "Ran 1 frames"},
        {"--headless --frames 1 --seed 18446744073709551615", 0, "Ran 1 frames"},
        {"--headless --exit-after 0.01 --seed +5", 0, "Ran 1 frames"},
        {"--autopilot --minutes 0.00001 --report-deterministic", 0, "\"frames\": 1,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        EXPECT_EQ(Run(c.args + " --data-dir " + Path("data")), c.code);
        const std::string log = Output();
        EXPECT_NE(log.find(c.message), std::string::npos) << log;
        if (c.code != 0) {
            EXPECT_LT(log.size(), 300u) << log;
        }
    }
}

// Normal play keeps the terminal for what went wrong; --verbose adds the game's traces. (Seed 4
// places a new module within the half minute; a first card that raises a module traces nothing.)
TEST_F(ProgramCli, NormalPlayIsQuietAndVerboseShowsTheTraces) {
    const std::string run =
        "--autopilot --seed 4 --minutes 0.5 --report " + Path("r.json") + " --data-dir ";
    ASSERT_EQ(Run(run + Path("quiet")), 0) << Output();
    EXPECT_EQ(Read("err.txt"), "");

    ASSERT_EQ(Run(run + Path("verbose") + " --verbose"), 0) << Output();
    const std::string traces = Read("err.txt");
    EXPECT_NE(traces.find("level start sended: 1"), std::string::npos) << traces;
    EXPECT_NE(traces.find("selected module "), std::string::npos) << traces;

    // Problems still print without it.
    Write("quiet/settings.db", "not a database");
    ASSERT_EQ(Run("--headless --frames 1 --data-dir " + Path("quiet")), 0) << Output();
    EXPECT_NE(Read("err.txt").find("settings store"), std::string::npos) << Read("err.txt");
}

}  // namespace
}  // namespace dg::test
