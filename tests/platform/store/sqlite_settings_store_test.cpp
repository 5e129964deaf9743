/*
 * Checks what is particular to the SQLite store: values that survive a reopen, files it cannot
 * use, read-only and busy files, several stores on one file, and a writer killed at work. The
 * tests prepare settings.db in a temporary folder, open it through SqliteSettingsStore::Open, and
 * judge the result by the values, by IsPersistent, by the files set aside and by log_. Open is
 * expected to return a store that works even where the file cannot be used, if need be one that
 * lives in memory. The number of log lines matters as much as the data: a quiet open adds none and
 * a problem adds one.
 */
#include "platform/store/sqlite_settings_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/log.h"

namespace dg {
namespace {

namespace fs = std::filesystem;

class SqliteSettingsStoreTest : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/dg-sqlite-store-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        file_ = dir_ / "settings.db";
    }
    void TearDown() override {
        std::error_code ec;
        // Deleting entries needs the owner's rights on the folder, so they are given back first.
        // Errors go into ec, so that the cleanup cannot throw.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }

    // Names in the directory that start with "settings.db.corrupt-".
    std::vector<fs::path> SetAside() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            std::string name = entry.path().filename().string();
            // rfind with position 0 matches only at the start of the name, which makes it a prefix
            // test. The -wal and -shm companions of a moved database are skipped, so one bad file
            // counts once.
            if (name.rfind("settings.db.corrupt-", 0) == 0 && name.find("-wal") == name.npos &&
                name.find("-shm") == name.npos) {
                found.push_back(entry.path());
            }
        }
        return found;
    }

    static std::string ReadAll(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void WriteAll(const fs::path& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }

    fs::path dir_;
    // SetUp only names this file and does not create it; each test decides what lies there before
    // the first Open.
    fs::path file_;
    MemoryLog log_;
};

TEST_F(SqliteSettingsStoreTest, ValuesSurviveReopeningWithTheirTypes) {
    {
        // The block closes this store, so the checks after it see what reached the file and not
        // what the object remembered.
        auto store = SqliteSettingsStore::Open(file_, &log_);
        ASSERT_TRUE(store->IsPersistent());
        store->SetInt("Money", 1250);
        store->SetInt("Min", INT32_MIN);
        store->SetFloat("One", 1.0f);  // integral float must stay a float
        store->SetFloat("Tenth", 0.1f);
        store->SetFloat("NaN", std::nanf(""));
        store->SetInt("Gone", 5);
        store->DeleteKey("Gone");
        store->SetInt("Money", 1300);
    }
    auto store = SqliteSettingsStore::Open(file_, &log_);
    EXPECT_EQ(store->GetInt("Money"), 1300);
    EXPECT_EQ(store->GetInt("Min"), INT32_MIN);
    EXPECT_EQ(store->GetFloat("One", -1.0f), 1.0f);
    // The default comes back because the key still holds a float: the whole number 1.0 must not
    // turn into an int on its way through the database.
    EXPECT_EQ(store->GetInt("One", -1), -1);
    EXPECT_EQ(store->GetFloat("Tenth"), 0.1f);
    EXPECT_TRUE(std::isnan(store->GetFloat("NaN")));
    EXPECT_FALSE(store->HasKey("Gone"));
    EXPECT_TRUE(log_.lines.empty());

    store->DeleteAll();
    // Closed before the reopen, so the empty result is that of the file.
    store.reset();
    EXPECT_TRUE(SqliteSettingsStore::Open(file_, &log_)->Values().empty());
}

TEST_F(SqliteSettingsStoreTest, MissingFoldersAreCreated) {
    file_ = dir_ / "a" / "b" / "settings.db";
    // The temporary store lives until the end of the statement, so it is closed before the next
    // line opens the file again.
    SqliteSettingsStore::Open(file_, &log_)->SetInt("x", 3);
    EXPECT_EQ(SqliteSettingsStore::Open(file_, &log_)->GetInt("x"), 3);
    EXPECT_TRUE(log_.lines.empty());
}

// Each way a store file can be unusable: reported once naming the file, kept aside untouched,
// and the game carries on with defaults in a fresh file.
struct BadFile {
    const char* name;
    // Receives the full path of the store file and leaves something there that the store cannot
    // use.
    std::function<void(const fs::path& file)> make;
};

// The base class already derives from testing::Test, so the parameter is added through
// WithParamInterface rather than TestWithParam, which would bring in a second Test base.
class UnusableFile : public SqliteSettingsStoreTest, public testing::WithParamInterface<BadFile> {};

std::string ValidStoreBytes(const fs::path& file) {
    {
        // No log is passed, so preparing the file adds nothing to the lines that the test counts
        // later.
        auto store = SqliteSettingsStore::Open(file);
        for (int i = 0; i < 200; ++i)
            store->SetInt("key" + std::to_string(i), i);
    }
    // Fold the journal into the main file so the bytes are the whole database.
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    // Leaving WAL mode requires that no other connection has the file open, which is why the store
    // above is confined to its own block.
    sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Directory and NamedPipe are the cases that are not regular files; the test compares bytes only
// for the others. The case names end up in the test names, so they must be unique.
INSTANTIATE_TEST_SUITE_P(
    Kinds, UnusableFile,
    testing::Values(BadFile{"Garbage",
                            [](const fs::path& f) {
                                // The content does not begin with the header that marks a SQLite
                                // database, so the file is not recognised as one.
                                std::ofstream(f, std::ios::binary)
                                    << std::string(3000, '\x5a') << "junk";
                            }},
                    BadFile{"TruncatedHalf",
                            [](const fs::path& f) {
                                // The header survives and still describes the full database, while
                                // the pages in the second half are gone.
                                std::string bytes = ValidStoreBytes(f);
                                std::ofstream(f, std::ios::binary | std::ios::trunc)
                                    << bytes.substr(0, bytes.size() / 2);
                            }},
                    BadFile{"TruncatedHeader",
                            [](const fs::path& f) {
                                // A SQLite header takes 100 bytes, so at 60 not even that is
                                // whole.
                                std::string bytes = ValidStoreBytes(f);
                                std::ofstream(f, std::ios::binary | std::ios::trunc)
                                    << bytes.substr(0, 60);
                            }},
                    BadFile{"DamagedPage",
                            [](const fs::path& f) {
                                // The first page, with the header and the schema, is left intact.
                                // The file therefore looks like a database until the table's own
                                // page is read.
                                std::string bytes = ValidStoreBytes(f);
                                // Scribble over the second page: the settings table itself.
                                for (size_t i = 4096; i < 4096 + 64 && i < bytes.size(); ++i)
                                    bytes[i] = '\xff';
                                std::ofstream(f, std::ios::binary | std::ios::trunc) << bytes;
                            }},
                    // A key rewritten in place so the keys are out of order: every page is
                    // sound, yet lookups miss rows and a write can land beside the old value.
                    BadFile{"KeysOutOfOrder",
                            [](const fs::path& f) {
                                std::string bytes = ValidStoreBytes(f);
                                const size_t at = bytes.find("key150");
                                ASSERT_NE(at, std::string::npos);
                                // key150 becomes kez150, which sorts after the other keys but
                                // still sits between its old neighbours. The length does not
                                // change, so the layout of the page stays valid.
                                bytes[at + 2] = 'z';
                                std::ofstream(f, std::ios::binary | std::ios::trunc) << bytes;
                            }},
                    BadFile{"Directory",
                            [](const fs::path& f) { fs::create_directories(f / "inside"); }},
                    // SQLite would quietly take an empty file for a new store.
                    BadFile{"Empty", [](const fs::path& f) { std::ofstream{f}; }},
                    BadFile{"NamedPipe", [](const fs::path& f) { mkfifo(f.c_str(), 0600); }},
                    BadFile{"ForeignTable",
                            [](const fs::path& f) {
                                // This is a sound database with a table of the right name but the
                                // wrong columns, so a check of the file's integrity alone would
                                // let it pass.
                                sqlite3* db = nullptr;
                                sqlite3_open(f.c_str(), &db);
                                sqlite3_exec(db, "CREATE TABLE settings (name TEXT)", nullptr,
                                             nullptr, nullptr);
                                sqlite3_close(db);
                            }}),
    [](const testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

TEST_P(UnusableFile, IsReportedOnceMovedAsideAndReplacedByDefaults) {
    GetParam().make(file_);
    // Type and content are noted before Open, because Open moves the entry away. Only a regular
    // file is read: reading the pipe would wait for a writer.
    const fs::file_type type = fs::status(file_).type();
    const std::string before = type == fs::file_type::regular ? ReadAll(file_) : "";

    auto store = SqliteSettingsStore::Open(file_, &log_);
    ASSERT_EQ(log_.lines.size(), 1u);
    EXPECT_NE(log_.lines[0].find(file_.string()), std::string::npos) << log_.lines[0];
    // The store must be working on a new file at the same path, not on the memory fallback.
    EXPECT_TRUE(store->IsPersistent()) << log_.lines[0];
    EXPECT_TRUE(store->Values().empty());
    EXPECT_EQ(store->GetInt("Money", 7), 7);

    std::vector<fs::path> aside = SetAside();
    ASSERT_EQ(aside.size(), 1u);
    // The one line has to say where the old file went, so that its owner can find it.
    EXPECT_NE(log_.lines[0].find(aside[0].string()), std::string::npos) << log_.lines[0];
    // The entry is moved as it is: a directory stays a directory with its content, and a pipe
    // stays a pipe.
    EXPECT_EQ(fs::status(aside[0]).type(), type);
    if (type == fs::file_type::directory) {
        EXPECT_TRUE(fs::exists(aside[0] / "inside"));
    } else if (type == fs::file_type::regular) {
        // Comparing inside EXPECT_TRUE keeps a failure from printing two whole binary files, as
        // EXPECT_EQ would.
        EXPECT_TRUE(ReadAll(aside[0]) == before) << "the bad file is kept as it was";
    }

    // The fresh store works and the next start is quiet.
    store->SetInt("Money", 40);
    store.reset();
    store = SqliteSettingsStore::Open(file_, &log_);
    EXPECT_EQ(store->GetInt("Money"), 40);
    EXPECT_EQ(log_.lines.size(), 1u);
}

// Values this store never writes are not silently taken for absent: one line names them all,
// the file stays, the usable values are read.
TEST_F(SqliteSettingsStoreTest, StoredValuesItCannotUseAreNamedOnce) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
    // The value column has no declared type, so SQLite converts nothing and each value keeps the
    // type it was inserted with.
    sqlite3_exec(db,
                 "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                 "INSERT INTO settings VALUES ('Money', 5000000000), ('Name', 'Ada'),"
                 " ('Icon', x'00ff'), ('Huge', 1e300), ('Level', 4), ('BestTime', 61.5);",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);

    auto store = SqliteSettingsStore::Open(file_, &log_);
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_TRUE(SetAside().empty());
    ASSERT_EQ(log_.lines.size(), 1u);
    const std::string& line = log_.lines[0];
    // Four of the six rows are unusable: 5000000000 is above the int maximum of 2147483647, 1e300
    // is far above the largest float, and the other two are a text and a blob. Level and BestTime
    // are read as usual.
    for (const char* named :
         {"ignored 4 stored values", "'Money' (the integer 5000000000 is outside the int range)",
          "'Name' (text, not a number)", "'Icon' (a blob", "'Huge' (the number is outside"}) {
        EXPECT_NE(line.find(named), std::string::npos) << named << " in " << line;
    }
    EXPECT_EQ(store->GetInt("Money", 7), 7);
    EXPECT_FALSE(store->HasKey("Huge"));
    EXPECT_EQ(store->GetInt("Level"), 4);
    EXPECT_EQ(store->GetFloat("BestTime"), 61.5f);

    // The stored value replaced by one the store can use is quiet from then on.
    EXPECT_EQ(store->AddInt("Money", 5, 10), 15);
    store->DeleteKey("Name");
    store->DeleteKey("Icon");
    store->DeleteKey("Huge");
    store.reset();
    EXPECT_EQ(SqliteSettingsStore::Open(file_, &log_)->GetInt("Money"), 15);
    // Still the line from the first open: the rows it named have been overwritten or deleted, so
    // the reopen has nothing to report.
    EXPECT_EQ(log_.lines.size(), 1u);
}

TEST_F(SqliteSettingsStoreTest, SecondBadFileInOneSecondGetsItsOwnName) {
    for (int round = 0; round < 2; ++round) {
        // Each round first leaves a sound store at the path, then overwrites it with junk, which
        // the second Open sets aside. The rounds follow each other so quickly that a name made
        // from the time in seconds alone would be the same twice, and one bad file would take the
        // place of the other.
        SqliteSettingsStore::Open(file_, &log_).reset();
        std::ofstream(file_, std::ios::binary | std::ios::trunc) << std::string(600, 'x');
        SqliteSettingsStore::Open(file_, &log_);
    }
    EXPECT_EQ(SetAside().size(), 2u);
    EXPECT_EQ(log_.lines.size(), 2u);
}

TEST_F(SqliteSettingsStoreTest, ReadOnlyFileKeepsItsValuesInAFreshFile) {
    if (geteuid() == 0) GTEST_SKIP() << "root ignores file permissions";
    SqliteSettingsStore::Open(file_, &log_)->SetInt("Money", 99);
    // A clean close normally removes these already, and fs::remove simply returns false when there
    // is nothing to delete. With them gone, the 99 can only come from the main file.
    fs::remove(fs::path(file_.string() + "-wal"));
    fs::remove(fs::path(file_.string() + "-shm"));
    // Only the file loses its write permission. The folder stays writable, so a fresh file can
    // take its place.
    fs::permissions(file_, fs::perms::owner_read, fs::perm_options::replace);

    auto store = SqliteSettingsStore::Open(file_, &log_);
    ASSERT_EQ(log_.lines.size(), 1u);
    EXPECT_EQ(store->GetInt("Money"), 99);
    store->SetInt("Money", 100);
    store.reset();
    // 100 shows that the store was writing to disk after the switch, and not just keeping the
    // copied values in memory.
    EXPECT_EQ(SqliteSettingsStore::Open(file_, &log_)->GetInt("Money"), 100);
}

TEST_F(SqliteSettingsStoreTest, UnwritablePlaceFallsBackToMemory) {
    // A regular file where the store's folder should be: nothing can be created there.
    WriteAll(dir_ / "blocker", "x");
    file_ = dir_ / "blocker" / "settings.db";

    auto store = SqliteSettingsStore::Open(file_, &log_);
    ASSERT_EQ(log_.lines.size(), 1u);
    EXPECT_NE(log_.lines[0].find(file_.string()), std::string::npos);
    EXPECT_NE(log_.lines[0].find("memory"), std::string::npos) << log_.lines[0];
    // The values now last only as long as this object. The calls below must still work on it, and
    // none of them may add a second log line.
    EXPECT_FALSE(store->IsPersistent());

    store->SetInt("Money", 3);
    store->SetFloat("BestTime", 1.5f);
    store->DeleteKey("Money");
    store->DeleteAll();
    store->SetInt("Money", 4);
    EXPECT_EQ(store->GetInt("Money"), 4);
    EXPECT_EQ(log_.lines.size(), 1u);
}

TEST_F(SqliteSettingsStoreTest, FileLockedByAnotherProcessIsLeftAlone) {
    // Another connection in the middle of a write: the file is fine, just busy.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
    // The first two statements commit by themselves, so Money is in the file before the lock is
    // taken. The transaction stays open after the call returns and keeps the file locked until the
    // COMMIT below.
    sqlite3_exec(other,
                 "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                 "INSERT INTO settings VALUES ('Money', 5);"
                 "BEGIN EXCLUSIVE; INSERT INTO settings VALUES ('Level', 1);",
                 nullptr, nullptr, nullptr);

    auto store = SqliteSettingsStore::Open(file_, &log_);
    EXPECT_FALSE(store->IsPersistent());
    ASSERT_EQ(log_.lines.size(), 1u);
    EXPECT_TRUE(SetAside().empty()) << "a busy file must not be moved away";

    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // This store did not get hold of the file, so it is dropped and a new one opened now that the
    // lock is gone. Both rows must be there, the one from before the lock and the one written
    // under it.
    store.reset();
    store = SqliteSettingsStore::Open(file_, &log_);
    EXPECT_EQ(store->GetInt("Money"), 5);
    EXPECT_EQ(store->GetInt("Level"), 1);
}

// Two stores on one file, each opened before the other wrote: each change must land on what
// the file holds, not on the value the store read at its start.
TEST_F(SqliteSettingsStoreTest, TwoStoresOnOneFileKeepEachOthersChanges) {
    SqliteSettingsStore::Open(file_, &log_)->SetInt("Money", 15);
    auto first = SqliteSettingsStore::Open(file_, &log_);
    auto second = SqliteSettingsStore::Open(file_, &log_);

    EXPECT_EQ(first->AddInt("Money", 60), 75);
    // second was opened when the balance was 15. Working from that would give 90; it has to pick
    // up the 75 written by first and arrive at 150.
    EXPECT_EQ(second->AddInt("Money", 75), 150);
    EXPECT_EQ(second->SpendInt("Money", 151), std::nullopt);
    EXPECT_EQ(second->GetInt("Money"), 150);
    EXPECT_EQ(first->SpendInt("Money", 100), 50);
    // The file holds 50 by now, so 60 is too much. Judged by the 150 that second last saw, the
    // spend would have gone through.
    EXPECT_EQ(second->SpendInt("Money", 60), std::nullopt) << "the 100 spent by the first counts";
    EXPECT_EQ(second->GetInt("Money"), 50) << "a refused spend still learns the balance";

    first.reset();
    second.reset();
    EXPECT_EQ(SqliteSettingsStore::Open(file_, &log_)->GetInt("Money"), 50);
    // The streamed message is evaluated only when the check fails, so lines[0] is not touched
    // while the log is empty.
    EXPECT_TRUE(log_.lines.empty()) << log_.lines[0];
}

// Two processes adding at the same time: not one addition may be lost.
TEST_F(SqliteSettingsStoreTest, ConcurrentAddersEndWithTheSum) {
    constexpr int ADDS = 60;
    // This store is closed at the end of the statement, ahead of the forks: a SQLite connection
    // must not be carried into a child process, so each child opens its own.
    SqliteSettingsStore::Open(file_, &log_)->SetInt("Money", 15);
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            auto store = SqliteSettingsStore::Open(file_);
            for (int i = 0; i < ADDS; ++i)
                store->AddInt("Money", c + 1);
            // _exit skips the test framework's cleanup, which belongs to the parent. It skips the
            // store's destructor too, so each addition must already be in the file when AddInt
            // returns. Status 1 tells the parent that the child had no file to write to.
            _exit(store->IsPersistent() ? 0 : 1);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // One child adds 1 and the other 2, sixty times each: 15 + 60 * 3 is 195. Reading and writing
    // back in separate steps would let one child overwrite the other's addition and end lower.
    EXPECT_EQ(SqliteSettingsStore::Open(file_, &log_)->GetInt("Money"), 15 + ADDS * (1 + 2));
}

// Reads exactly sizeof(value) bytes; false at end of stream.
bool ReadInt(int fd, int32_t& value) {
    char* out = reinterpret_cast<char*>(&value);
    size_t got = 0;
    while (got < sizeof value) {
        // read may deliver fewer bytes than asked for, so the loop continues behind what it
        // already has.
        ssize_t n = read(fd, out + got, sizeof value - got);
        // Zero means that the last writing end is closed; an error ends the reading in the same
        // way. value may be partly filled then, so callers use it only after true.
        if (n <= 0) return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

// A child process writes and acknowledges keys until it is killed at an arbitrary moment;
// every acknowledged write must be there afterwards, and the file must open cleanly.
TEST_F(SqliteSettingsStoreTest, KilledWriterLosesNoAcknowledgedWrite) {
    // Two rounds with different kill points run on the same file, the second on what the first
    // left behind.
    for (int32_t wanted : {120, 301}) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            auto store = SqliteSettingsStore::Open(file_);
            for (int32_t i = 0;; ++i) {
                // The order carries the test: the number goes into the pipe only after both writes
                // have returned, so an acknowledged i vouches for its key and for "last". The
                // value i * 7 + 1 is at least 1 and cannot be mistaken for the default of -1.
                store->SetInt("k" + std::to_string(i), i * 7 + 1);
                store->SetFloat("last", static_cast<float>(i));
                if (write(pipeFds[1], &i, sizeof i) != sizeof i) _exit(1);
            }
        }
        // The parent has to close its own copy of the writing end. Otherwise the pipe would not
        // report its end after the child dies, and the draining loop below would wait forever.
        close(pipeFds[1]);
        // Keys count from 0, so acked + 1 is the number acknowledged, and -1 stands for none. For
        // 120 wanted, the loop stops once 119 has arrived.
        int32_t acked = -1;
        for (int32_t i; acked + 1 < wanted && ReadInt(pipeFds[0], i);)
            acked = i;
        // SIGKILL cannot be caught, so no destructor and no final flush runs in the child. What
        // the child handed to the operating system before that stays, which makes this a test of a
        // dying process and not of a power cut.
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // The writer runs on until the signal lands: what it acknowledged meanwhile is still
        // in the pipe, and counts as acknowledged too.
        for (int32_t i; ReadInt(pipeFds[0], i);)
            acked = i;
        close(pipeFds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself";
        ASSERT_GE(acked + 1, wanted);

        // The reopened store has to recover whatever the killed writer left unfinished, without a
        // log line.
        auto store = SqliteSettingsStore::Open(file_, &log_);
        EXPECT_TRUE(log_.lines.empty()) << log_.lines[0];
        for (int32_t i = 0; i <= acked; ++i) {
            ASSERT_EQ(store->GetInt("k" + std::to_string(i), -1), i * 7 + 1) << "k" << i;
        }
        // The write in flight at the kill may or may not have landed; nothing beyond it.
        float last = store->GetFloat("last", -1.0f);
        // "last" is written before its number is acknowledged, so it cannot lag behind acked. The
        // writer can be at most one round ahead: with 119 acknowledged, "last" is 119 or 120.
        EXPECT_GE(last, static_cast<float>(acked));
        EXPECT_LE(last, static_cast<float>(acked + 1));
        // Empties the file for the next round, so that keys from the first writer cannot pass for
        // writes of the second.
        store->DeleteAll();
    }
}

}  // namespace
}  // namespace dg
