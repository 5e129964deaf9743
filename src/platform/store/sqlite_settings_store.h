#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/log.h"
#include "platform/store/settings_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace dg {

// The settings store on disk: one SQLite file, every value also held in memory for reads.
// Each Set/Delete is its own committed transaction (WAL, synchronous=FULL) before it returns,
// so a killed process loses no acknowledged write and never leaves a torn file. AddInt and
// SpendInt read the value on disk and write the new one in one transaction.
//
// Open never fails: a file that cannot be used (not a database, damaged, empty, a directory
// or another kind of non-regular file, no permission) is reported once through the log,
// moved aside as "<name>.corrupt-<UTC time>" and replaced by a fresh store; when even that
// fails the store lives in memory for this run. Stored values it cannot use (an integer
// outside int32, a number beyond the float range, text, a blob) are named in one log line and
// read as absent.
// A file held by another running process is left alone (memory only, reported).
// Main thread only.
class SqliteSettingsStore final : public MemorySettingsStore {
public:
    // log receives the problem reports and must outlive the store; null means stderr.
    static std::unique_ptr<SqliteSettingsStore> Open(const std::filesystem::path& file,
                                                     Log* log = nullptr);
    ~SqliteSettingsStore() override;

    SqliteSettingsStore(const SqliteSettingsStore&) = delete;
    SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

    // False when the store fell back to memory: writes are not kept after this run.
    bool IsPersistent() const { return db_ != nullptr; }

protected:
    std::optional<int32_t> ChangeInt(std::string_view key, int32_t def,
                                     const IntChange& change) override;
    void Write(std::string_view key, SettingValue value) override;
    void Erase(std::string_view key) override;
    void EraseAll() override;

private:
    enum class OpenStatus { Ok, Busy, Bad };

    SqliteSettingsStore(std::filesystem::path file, Log* log);

    OpenStatus TryOpen(std::string& problem);
    // After a failed first open: leaves a busy file alone, sets an unusable one aside for a
    // fresh file; says which once.
    void Recover(OpenStatus status, const std::string& problem);
    void Close();
    void Report(const std::string& message);
    // Commits one prepared statement; false (and reported once per run of failures) on error.
    bool Commit(sqlite3_stmt* statement, std::string_view what);
    // The failure of a write (SQLite code rc, its message detail): a damaged file is replaced
    // by a fresh one holding the values in memory; anything else is reported once per run of
    // failures. True when the values in memory are on disk after all.
    bool WriteFailed(int rc, const std::string& detail, std::string_view what);
    // Ends a transaction left open by a failure; its changes stay in memory only.
    void Rollback();
    // Moves the damaged file and its journals aside and opens a fresh store with the values
    // held in memory. Returns where the old file went (empty when there was none); on
    // failure the store is left in memory only and problem says why.
    std::filesystem::path Replace(std::string& problem);

    std::filesystem::path file_;
    Log* log_;
    Log stderrLog_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    // Stored values the open could not use, each "'key' (why)"; said once, then cleared.
    std::vector<std::string> ignored_;
    bool writeFailing_ = false;
    bool replacedAfterWriteError_ = false;
};

}  // namespace dg
