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

}  // namespace
}  // namespace dg::test
