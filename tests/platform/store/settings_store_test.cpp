/*
 * Runs one set of tests against both settings stores through the SettingsStore interface. Each
 * StoreCase carries a factory; SetUp makes a temporary folder, hands it to the factory together
 * with the log, and the tests then work only with the store they get back. A key holds either an
 * int or a float, and reading it as the other type gives the caller's default.
 */
#include "platform/store/settings_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "platform/services/log.h"
#include "platform/store/sqlite_settings_store.h"

namespace dg {
namespace {

namespace fs = std::filesystem;

// Both stores must behave the same way seen through the interface.
struct StoreCase {
    const char* name;
    // The memory store needs neither argument, but a common signature lets SetUp build both stores
    // in the same way.
    std::function<std::unique_ptr<SettingsStore>(const fs::path& dir, Log& log)> make;
};

class SettingsStoreContract : public testing::TestWithParam<StoreCase> {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/dg-settings-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        store_ = GetParam().make(dir_, log_);
    }
    void TearDown() override {
        // The store goes first, so that its database is closed before the folder under it is
        // deleted.
        store_.reset();
        fs::remove_all(dir_);
    }

    fs::path dir_;
    // Declared ahead of store_, so it is destroyed after the store that was given its address.
    MemoryLog log_;
    std::unique_ptr<SettingsStore> store_;
};

TEST_P(SettingsStoreContract, AbsentKeysGiveTheDefault) {
    SettingsStore& s = *store_;
    EXPECT_FALSE(s.HasKey("Vibration"));
    EXPECT_EQ(s.GetInt("Vibration"), 0);
    EXPECT_EQ(s.GetInt("Vibration", 1), 1);
    EXPECT_EQ(s.GetFloat("BestTime"), 0.0f);
    EXPECT_EQ(s.GetFloat("BestTime", 2.5f), 2.5f);
}

TEST_P(SettingsStoreContract, ValuesKeepTheTypeTheyWereWrittenWith) {
    SettingsStore& s = *store_;
    s.SetInt("Money", 42);
    s.SetFloat("BestTime", 12.25f);

    EXPECT_TRUE(s.HasKey("Money"));
    EXPECT_EQ(s.GetInt("Money", -1), 42);
    EXPECT_EQ(s.GetFloat("Money", -1.0f), -1.0f) << "an int key read as float gives the default";
    EXPECT_TRUE(s.HasKey("BestTime"));
    EXPECT_EQ(s.GetFloat("BestTime", -1.0f), 12.25f);
    EXPECT_EQ(s.GetInt("BestTime", -1), -1) << "a float key read as int gives the default";

    // Writing the other type replaces the value and its type.
    s.SetFloat("Money", 3.0f);
    EXPECT_EQ(s.GetInt("Money", -1), -1);
    EXPECT_EQ(s.GetFloat("Money", -1.0f), 3.0f);
}

TEST_P(SettingsStoreContract, DeleteKeyAndDeleteAll) {
    SettingsStore& s = *store_;
    s.SetInt("a", 1);
    s.SetInt("b", 2);
    s.SetFloat("c", 3.0f);

    s.DeleteKey("a");
    // Deleting a key that does not exist is no error and leaves the others alone.
    s.DeleteKey("never-written");
    EXPECT_FALSE(s.HasKey("a"));
    EXPECT_EQ(s.GetInt("a", 9), 9);
    EXPECT_EQ(s.GetInt("b"), 2);

    s.DeleteAll();
    EXPECT_FALSE(s.HasKey("b"));
    EXPECT_FALSE(s.HasKey("c"));
    // The store has to stay usable after DeleteAll, and a deleted key can be written again.
    s.SetInt("a", 5);
    EXPECT_EQ(s.GetInt("a"), 5);
}

TEST_P(SettingsStoreContract, UnusualKeysAndValues) {
    SettingsStore& s = *store_;
    // Pasted into the SQL text, this key would end the statement early; it survives only if the
    // store passes keys as data.
    const std::string quoteKey = "it's'); DROP TABLE settings; --";
    // The length is given because a string built from the literal alone would stop at the NUL and
    // become "a". The two keys must stay apart, which the 3 and the 4 read back below show.
    const std::string nulKey("a\0b", 3);
    s.SetInt("", 1);
    s.SetInt(quoteKey, 2);
    s.SetInt(nulKey, 3);
    s.SetInt("a", 4);
    s.SetInt("Min", INT32_MIN);
    s.SetInt("Max", INT32_MAX);
    // SQLite stores a NaN bound as a double as NULL, so a store on top of it has to take special
    // care to bring the value back.
    s.SetFloat("NaN", std::nanf(""));
    s.SetFloat("Inf", -INFINITY);

    EXPECT_EQ(s.GetInt(""), 1);
    EXPECT_EQ(s.GetInt(quoteKey), 2);
    EXPECT_EQ(s.GetInt(nulKey), 3);
    EXPECT_EQ(s.GetInt("a"), 4);
    EXPECT_EQ(s.GetInt("Min"), INT32_MIN);
    EXPECT_EQ(s.GetInt("Max"), INT32_MAX);
    EXPECT_TRUE(std::isnan(s.GetFloat("NaN")));
    EXPECT_EQ(s.GetFloat("Inf"), -INFINITY);
    EXPECT_TRUE(log_.lines.empty());
}

TEST_P(SettingsStoreContract, AddAndSpendChangeTheStoredInt) {
    SettingsStore& s = *store_;
    EXPECT_EQ(s.AddInt("Money", 10, 5), 15) << "an absent key starts from the default";
    EXPECT_EQ(s.AddInt("Money", -20, 99), -5) << "a stored int ignores the default";
    EXPECT_EQ(s.GetInt("Money"), -5);

    s.SetInt("Max", INT32_MAX);
    // INT32_MAX + 1 is undefined for signed ints in C++, so the wrap has to come from unsigned or
    // wider arithmetic.
    EXPECT_EQ(s.AddInt("Max", 1), INT32_MIN) << "sums wrap rather than overflow";

    s.SetFloat("Typed", 2.5f);
    EXPECT_EQ(s.AddInt("Typed", 1, 7), 8) << "a float stands for no int";
    // The 8 replaced the 2.5 along with its type, so the key no longer reads as a float.
    EXPECT_EQ(s.GetFloat("Typed", -1.0f), -1.0f);

    struct Case {
        int32_t amount;
        std::optional<int32_t> left;
    };
    // The cases run in order on one balance: 30 refuses 31 and -1, spending 0 leaves 30, 12 leaves
    // 18, and 18 leaves exactly 0.
    for (const Case c :
         {Case{31, std::nullopt}, Case{-1, std::nullopt}, Case{0, 30}, Case{12, 18}, Case{18, 0}}) {
        SCOPED_TRACE(c.amount);
        // The first round finds no key, takes 30 and writes it; later rounds write back what they
        // read, so the balance carries over.
        const int32_t before = s.GetInt("Coins", 30);
        s.SetInt("Coins", before);
        EXPECT_EQ(s.SpendInt("Coins", c.amount), c.left);
        EXPECT_EQ(s.GetInt("Coins"), c.left.value_or(before));
    }
    // An absent key is spent from the default: 10 - 4 leaves 6. With the default of 0 the 4 is too
    // much, and a refusal must not create the key.
    EXPECT_EQ(s.SpendInt("Absent", 4, 10), 6);
    EXPECT_EQ(s.SpendInt("AbsentToo", 4), std::nullopt);
    EXPECT_FALSE(s.HasKey("AbsentToo"));
    EXPECT_TRUE(log_.lines.empty());
}

// The names returned by the last lambda become part of the test names, so they must be unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Stores, SettingsStoreContract,
    testing::Values(StoreCase{"Memory",
                              [](const fs::path&, Log&) -> std::unique_ptr<SettingsStore> {
                                  return std::make_unique<MemorySettingsStore>();
                              }},
                    StoreCase{"Sqlite",
                              [](const fs::path& dir, Log& log) -> std::unique_ptr<SettingsStore> {
                                  return SqliteSettingsStore::Open(dir / "settings.db", &log);
                              }}),
    [](const testing::TestParamInfo<StoreCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dg
