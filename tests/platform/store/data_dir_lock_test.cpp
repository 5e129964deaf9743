/*
 * Checks that DataDirLock gives a data folder to one owner at a time and explains why it refuses.
 * Acquire returns either the lock or null with a filled Refusal, which keeps a folder in use, with
 * its holder's pid, apart from a place that cannot be locked at all. The tests work in a temporary
 * folder that TearDown deletes.
 */
#include "platform/store/data_dir_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace dg {
namespace {

namespace fs = std::filesystem;

class DataDirLockTest : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/dg-lock-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
};

// flock locks belong to an open file, so a second open in this process meets the first lock
// exactly as another process would.
TEST_F(DataDirLockTest, SecondOwnerIsRefusedWithTheHoldersPidUntilTheFirstLetsGo) {
    DataDirLock::Refusal refusal;
    auto first = DataDirLock::Acquire(dir_, refusal);
    ASSERT_NE(first, nullptr) << refusal.message;

    EXPECT_EQ(DataDirLock::Acquire(dir_, refusal), nullptr);
    EXPECT_TRUE(refusal.inUse);
    EXPECT_EQ(refusal.holderPid, static_cast<long>(getpid()));
    EXPECT_NE(refusal.message.find(dir_.string()), std::string::npos) << refusal.message;
    EXPECT_NE(refusal.message.find("process " + std::to_string(getpid())), std::string::npos)
        << refusal.message;

    // Destroying the returned object is what lets go of the lock; the file itself need not
    // disappear.
    first.reset();
    auto second = DataDirLock::Acquire(dir_, refusal);
    EXPECT_NE(second, nullptr) << refusal.message;
}

TEST_F(DataDirLockTest, AStaleFileFromACrashDoesNotLock) {
    // The lock is the flock on the open file, not the file's presence or the pid inside, so this
    // leftover must not stop a new owner.
    std::ofstream(dir_ / DataDirLock::FILE_NAME) << "999999\n";
    DataDirLock::Refusal refusal;
    auto lock = DataDirLock::Acquire(dir_, refusal);
    ASSERT_NE(lock, nullptr) << refusal.message;
    std::ifstream in(lock->File());
    long pid = 0;
    in >> pid;
    // The new owner has to record its own pid in place of the leftover 999999, since a later
    // refusal names the holder.
    EXPECT_EQ(pid, static_cast<long>(getpid()));
}

TEST_F(DataDirLockTest, AnUnusablePlaceIsAFailureNotAnOwner) {
    struct Case {
        const char* name;
        fs::path dir;
    };
    fs::create_directory(dir_ / "pipe");
    // Opening one end of a pipe can wait for the other end, so Acquire has to turn it down without
    // blocking.
    ASSERT_EQ(mkfifo((dir_ / "pipe" / DataDirLock::FILE_NAME).c_str(), 0600), 0);
    std::ofstream(dir_ / "file") << "x";
    for (const Case& c : {Case{"missing folder", dir_ / "missing"}, Case{"a file", dir_ / "file"},
                          Case{"a pipe as the lock", dir_ / "pipe"}}) {
        SCOPED_TRACE(c.name);
        DataDirLock::Refusal refusal;
        EXPECT_EQ(DataDirLock::Acquire(c.dir, refusal), nullptr);
        // Nobody holds these places, so the refusal must not claim an owner, yet its message still
        // names the folder.
        EXPECT_FALSE(refusal.inUse);
        EXPECT_NE(refusal.message.find(c.dir.string()), std::string::npos) << refusal.message;
    }
}

}  // namespace
}  // namespace dg
