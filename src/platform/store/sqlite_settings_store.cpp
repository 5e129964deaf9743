#include "platform/store/sqlite_settings_store.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <ctime>
#include <limits>
#include <optional>
#include <system_error>

namespace dg {

namespace {

namespace fs = std::filesystem;

// Journals SQLite may keep next to the file; they belong to the file they were written for.
constexpr const char* JOURNAL_SUFFIXES[] = {"-wal", "-shm", "-journal"};

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
    return fs::path(file.string() + std::string(suffix));
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

// SQLite binds a null pointer as SQL NULL; an empty key must stay an empty text.
void BindKey(sqlite3_stmt* statement, std::string_view key) {
    sqlite3_bind_text(statement, 1, key.empty() ? "" : key.data(), static_cast<int>(key.size()),
                      SQLITE_TRANSIENT);
}

// NaN has no SQL value (SQLite stores it as NULL); NULL reads back as a NaN float.
void BindValue(sqlite3_stmt* statement, const SettingValue& value) {
    if (const int32_t* i = std::get_if<int32_t>(&value)) {
        sqlite3_bind_int64(statement, 2, *i);
    } else if (float f = std::get<float>(value); std::isnan(f)) {
        sqlite3_bind_null(statement, 2);
    } else {
        sqlite3_bind_double(statement, 2, f);
    }
}

// A stored value as this store writes it; nothing, with the reason in why, for what it never
// writes (an integer outside int32, a number beyond the float range, text, a blob).
std::optional<SettingValue> ColumnValue(sqlite3_stmt* statement, int column, std::string& why) {
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 i = sqlite3_column_int64(statement, column);
            if (i < std::numeric_limits<int32_t>::min() ||
                i > std::numeric_limits<int32_t>::max()) {
                why = "the integer " + std::to_string(i) + " is outside the int range";
                return std::nullopt;
            }
            return static_cast<int32_t>(i);
        }
        case SQLITE_FLOAT: {
            const double d = sqlite3_column_double(statement, column);
            if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max()) {
                why = "the number is outside the float range";
                return std::nullopt;
            }
            return static_cast<float>(d);
        }
        case SQLITE_NULL:
            return std::numeric_limits<float>::quiet_NaN();
        case SQLITE_TEXT:
            why = "text, not a number";
            return std::nullopt;
        default:
            why = "a blob, not a number";
            return std::nullopt;
    }
}

// A regular file that is empty: SQLite would take it for a new store without a word, but
// something was there (a copy cut short, a disk that lost it) and it is kept for a look.
// A name that is not a regular file at all is no store either.
std::string NotAStore(const fs::path& file) {
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (ec || status.type() == fs::file_type::not_found) return {};
    if (status.type() == fs::file_type::directory) return "is a directory, not a file";
    if (status.type() != fs::file_type::regular) return "is not a regular file";
    const uintmax_t size = fs::file_size(file, ec);
    return !ec && size == 0 ? "the file is empty" : "";
}

bool IsDamaged(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

}  // namespace

SqliteSettingsStore::SqliteSettingsStore(fs::path file, Log* log)
    : file_(std::move(file)), log_(log) {}

SqliteSettingsStore::~SqliteSettingsStore() {
    Close();
}

std::unique_ptr<SqliteSettingsStore> SqliteSettingsStore::Open(const fs::path& file, Log* log) {
    std::unique_ptr<SqliteSettingsStore> store(new SqliteSettingsStore(file, log));
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);

    std::string problem;
    OpenStatus status = store->TryOpen(problem);
    if (status != OpenStatus::Ok) store->Recover(status, problem);
    if (!store->ignored_.empty()) {
        std::string list;
        for (const std::string& entry : store->ignored_)
            list += (list.empty() ? "" : ", ") + entry;
        store->Report("settings store " + file.string() + ": ignored " +
                      std::to_string(store->ignored_.size()) +
                      " stored values it cannot use, so their defaults stand in: " + list);
        store->ignored_.clear();
    }
    return store;
}

void SqliteSettingsStore::Recover(OpenStatus status, const std::string& problem) {
    const std::string name = file_.string();
    if (status == OpenStatus::Busy) {
        Close();
        Report("settings store " + name + ": " + problem +
               " (is another copy of the game running?); settings are kept in memory only for "
               "this run");
        return;
    }
    const size_t salvaged = Values().size();
    std::string replaceProblem;
    const fs::path aside = Replace(replaceProblem);
    if (!IsPersistent()) {
        Report("settings store " + name + ": " + problem + "; " + replaceProblem +
               "; settings are kept in memory only for this run");
        return;
    }
    std::string message = "settings store " + name + ": " + problem;
    if (!aside.empty()) message += "; moved it to " + aside.string();
    if (salvaged > 0) {
        message += "; kept its " + std::to_string(salvaged) + " settings in a fresh file";
    } else {
        message += "; started again with defaults";
    }
    Report(message);
}

SqliteSettingsStore::OpenStatus SqliteSettingsStore::TryOpen(std::string& problem) {
    auto fail = [&](int code, const std::string& what) {
        std::string detail = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        problem = what + " (" + detail + ")";
        int primary = code & 0xff;
        Close();
        bool transient =
            primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_NOMEM;
        return transient ? OpenStatus::Busy : OpenStatus::Bad;
    };

    if (std::string why = NotAStore(file_); !why.empty()) {
        problem = why;
        return OpenStatus::Bad;
    }
    int rc =
        sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "cannot open the file");
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 1000);

    // The store is small, so a full check at every start is cheap and catches damage before
    // any value is trusted; quick_check would pass keys out of order, with which lookups miss
    // rows and a write lands beside the value it replaces. Nothing is written before the file
    // has passed the checks, so a bad file is set aside exactly as it was found.
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA integrity_check", -1, &check, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(check);
    std::string verdict;
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(check, 0);
        verdict = text ? reinterpret_cast<const char*>(text) : "";
        rc = SQLITE_OK;
    }
    sqlite3_finalize(check);
    if (rc != SQLITE_OK) return fail(rc, "cannot read the file");
    if (verdict != "ok") {
        problem = "the file is damaged (" + verdict + ")";
        Close();
        return OpenStatus::Bad;
    }

    rc = sqlite3_exec(db_,
                      "CREATE TABLE IF NOT EXISTS settings"
                      " (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "cannot create the settings table");

    sqlite3_stmt* select = nullptr;
    rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM settings", -1, &select, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "the file holds no readable settings table");
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        std::string key(keyText ? keyText : "",
                        static_cast<size_t>(sqlite3_column_bytes(select, 0)));
        std::string why;
        if (std::optional<SettingValue> value = ColumnValue(select, 1, why)) {
            MemorySettingsStore::Write(key, *value);
        } else {
            ignored_.push_back("'" + key + "' (" + why + ")");
        }
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) return fail(rc, "cannot read the settings");

    // A write-protected file opens read-only without complaint; find out now rather than
    // at the first lost write. Its values are already read and survive into a fresh file.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        problem = "the file is read-only";
        Close();
        return OpenStatus::Bad;
    }

    // WAL with a sync on every commit: a commit is on disk when it returns, and a process
    // killed mid-write leaves at worst an unfinished frame that the next open ignores.
    rc = sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", nullptr, nullptr,
                      nullptr);
    if (rc != SQLITE_OK) return fail(rc, "cannot switch the file to write-ahead logging");

    const char* statements[] = {
        "SELECT value FROM settings WHERE key = ?1",
        "INSERT OR REPLACE INTO settings (key, value) VALUES (?1, ?2)",
        "DELETE FROM settings WHERE key = ?1",
        "DELETE FROM settings",
    };
    sqlite3_stmt** targets[] = {&select_, &insert_, &delete_, &deleteAll_};
    for (int i = 0; i < 4; ++i) {
        rc = sqlite3_prepare_v2(db_, statements[i], -1, targets[i], nullptr);
        if (rc != SQLITE_OK) return fail(rc, "cannot prepare the settings statements");
    }
    return OpenStatus::Ok;
}

void SqliteSettingsStore::Close() {
    for (sqlite3_stmt** statement : {&select_, &insert_, &delete_, &deleteAll_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void SqliteSettingsStore::Report(const std::string& message) {
    try {
        (log_ ? *log_ : stderrLog_).Warning(message);
    } catch (...) {
        // A log that fails must not take the store (or the game) down with it.
    }
}

fs::path SqliteSettingsStore::Replace(std::string& problem) {
    Close();
    fs::path aside;
    if (Exists(file_)) {
        const std::string base = file_.string() + ".corrupt-" + UtcStamp();
        aside = base;
        for (int n = 2; Exists(aside); ++n)
            aside = base + "-" + std::to_string(n);
        std::error_code ec;
        fs::rename(file_, aside, ec);
        if (ec) {
            problem = "could not move it aside (" + ec.message() + ")";
            return {};
        }
    }
    // A journal left beside the old file would be replayed into the new one.
    for (const char* suffix : JOURNAL_SUFFIXES) {
        fs::path journal = WithSuffix(file_, suffix);
        if (!Exists(journal)) continue;
        std::error_code ec;
        if (!aside.empty()) fs::rename(journal, WithSuffix(aside, suffix), ec);
        if (aside.empty() || ec) fs::remove_all(journal, ec);
        if (ec) {
            problem =
                "could not move its journal " + journal.string() + " aside (" + ec.message() + ")";
            return {};
        }
    }

    std::string openProblem;
    if (TryOpen(openProblem) != OpenStatus::Ok) {
        problem = "could not create a fresh file: " + openProblem;
        return {};
    }
    // Values read before the problem showed (a read-only file) go into the fresh file.
    if (!Values().empty()) {
        bool saved = sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
        for (const auto& [key, value] : Values()) {
            if (!saved) break;
            BindKey(insert_, key);
            BindValue(insert_, value);
            saved = sqlite3_step(insert_) == SQLITE_DONE;
            sqlite3_reset(insert_);
        }
        sqlite3_clear_bindings(insert_);
        if (saved) saved = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (!saved) {
            problem = std::string("could not save the settings in a fresh file (") +
                      sqlite3_errmsg(db_) + ")";
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            Close();
            return {};
        }
    }
    return aside;
}

bool SqliteSettingsStore::Commit(sqlite3_stmt* statement, std::string_view what) {
    int rc = sqlite3_step(statement);
    std::string detail = rc == SQLITE_DONE ? "" : sqlite3_errmsg(db_);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (rc == SQLITE_DONE) {
        writeFailing_ = false;
        return true;
    }
    return WriteFailed(rc, detail, what);
}

bool SqliteSettingsStore::WriteFailed(int rc, const std::string& detail, std::string_view what) {
    const std::string name = file_.string();
    // Damage found while running: save what is in memory (which already holds this write)
    // into a fresh file, once; a second failure means the disk itself is the problem.
    if (IsDamaged(rc) && !replacedAfterWriteError_) {
        replacedAfterWriteError_ = true;
        std::string problem;
        fs::path aside = Replace(problem);
        if (IsPersistent()) {
            Report("settings store " + name + ": the file became damaged (" + detail + "); " +
                   (aside.empty() ? std::string() : "moved it to " + aside.string() + " and ") +
                   "saved the current settings in a fresh file");
            return true;
        }
        Report("settings store " + name + ": the file became damaged (" + detail + "); " + problem +
               "; settings are kept in memory only for this run");
        return false;
    }
    if (!writeFailing_) {
        Report("settings store " + name + ": could not save " + std::string(what) + " (" + detail +
               "); the value is kept in memory");
    }
    writeFailing_ = true;
    return false;
}

void SqliteSettingsStore::Rollback() {
    if (db_ && !sqlite3_get_autocommit(db_))
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

std::optional<int32_t> SqliteSettingsStore::ChangeInt(std::string_view key, int32_t def,
                                                      const IntChange& change) {
    const auto inMemory = [&] {
        std::optional<int32_t> next = change(GetInt(key, def));
        if (next) MemorySettingsStore::Write(key, *next);
        return next;
    };
    if (!db_) return inMemory();
    const std::string what = "'" + std::string(key) + "'";

    // IMMEDIATE takes the write lock before the read: no other writer can come in between.
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        BindKey(select_, key);
        rc = sqlite3_step(select_);
        if (rc == SQLITE_ROW) {
            // What is on disk is the truth; the copy in memory may be older.
            std::string why;  // said at the start already
            const std::optional<SettingValue> stored = ColumnValue(select_, 0, why);
            if (stored) {
                MemorySettingsStore::Write(key, *stored);
            } else {
                MemorySettingsStore::Erase(key);
            }
            rc = SQLITE_DONE;
        } else if (rc == SQLITE_DONE) {
            MemorySettingsStore::Erase(key);
        }
    }
    if (rc != SQLITE_OK && rc != SQLITE_DONE) {
        const std::string detail = sqlite3_errmsg(db_);
        sqlite3_reset(select_);
        sqlite3_clear_bindings(select_);
        Rollback();
        // Kept in memory first, so a fresh file made for a damaged one holds the change too.
        std::optional<int32_t> next = inMemory();
        if (next) WriteFailed(rc, detail, what);
        return next;
    }
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);

    std::optional<int32_t> next = inMemory();
    if (!next) {
        Rollback();
        return next;
    }
    BindKey(insert_, key);
    BindValue(insert_, *next);
    // A damaged file is replaced inside Commit, outside this transaction: then it is over.
    if (!Commit(insert_, what)) {
        Rollback();
        return next;
    }
    if (!sqlite3_get_autocommit(db_)) {
        rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            const std::string detail = sqlite3_errmsg(db_);
            Rollback();
            WriteFailed(rc, detail, what);
        }
    }
    return next;
}

void SqliteSettingsStore::Write(std::string_view key, SettingValue value) {
    MemorySettingsStore::Write(key, value);
    if (!db_) return;
    BindKey(insert_, key);
    BindValue(insert_, value);
    Commit(insert_, "'" + std::string(key) + "'");
}

void SqliteSettingsStore::Erase(std::string_view key) {
    MemorySettingsStore::Erase(key);
    if (!db_) return;
    BindKey(delete_, key);
    Commit(delete_, "the deletion of '" + std::string(key) + "'");
}

void SqliteSettingsStore::EraseAll() {
    MemorySettingsStore::EraseAll();
    if (!db_) return;
    Commit(deleteAll_, "the deletion of all settings");
}

}  // namespace dg
