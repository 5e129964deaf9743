// Opening a settings file that is not what the store wrote: any bytes as settings.db, and
// what follows the first WAL_MARK as its write-ahead log beside it (a killed run leaves one).
// The store must report what it could not use, keep the game going with what it could read
// (or defaults), and keep every setting written after the start.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "platform/services/log.h"
#include "platform/store/sqlite_settings_store.h"

namespace dg::fuzz {
namespace {

constexpr std::string_view WAL_MARK = "\n--wal--\n";

void ExpectReportsNameTheFile(const MemoryLog& log, const std::filesystem::path& file) {
    for (const std::string& line : log.lines)
        Expect(line.find(file.string()) != std::string::npos, "a report does not name the file");
}

}  // namespace
}  // namespace dg::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {  // NOLINT
    using namespace dg;
    using namespace dg::fuzz;
    const std::string_view input = AsText(data, size);
    const size_t mark = input.find(WAL_MARK);
    TempDir dir;
    if (!dir.Ok()) return 0;
    const std::filesystem::path file = dir.Path() / "settings.db";
    if (!WriteFile(file, input.substr(0, mark))) return 0;
    if (mark != std::string_view::npos &&
        !WriteFile(file.string() + "-wal", input.substr(mark + WAL_MARK.size())))
        return 0;

    MemoryLog log;
    auto store = SqliteSettingsStore::Open(file, &log);
    Expect(store != nullptr, "Open gave no store");
    ExpectReportsNameTheFile(log, file);
    const MemorySettingsStore::Map values = store->Values();
    for (const auto& [key, value] : values) {
        (void)value;
        Expect(store->HasKey(key), "a value read from the file has no key");
        (void)store->GetInt(key, 1);
        (void)store->GetFloat(key, 1.0f);
    }

    // A run's writes: a deleted key, a purchase, a best time.
    if (!values.empty()) store->DeleteKey(values.begin()->first);
    store->SetInt("Money", 40);
    store->SetFloat("BestTime", 12.5f);
    Expect(store->GetInt("Money") == 40, "a written value does not read back");
    const bool persistent = store->IsPersistent();
    store.reset();

    auto again = SqliteSettingsStore::Open(file, &log);
    ExpectReportsNameTheFile(log, file);
    if (persistent) {
        Expect(again->GetInt("Money") == 40 && again->GetFloat("BestTime") == 12.5f,
               "a value written to the file is lost at the next start");
    }
    return 0;
}
