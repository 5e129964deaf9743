#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "meta/currency_system.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/store/settings_store.h"
#include "platform/store/sqlite_settings_store.h"
#include "platform/ui/text.h"

namespace dg {
namespace {

// Loads a scene holding one currency system (made with `startCoins`) and its coin label.
// A second Shop on the same engine is a scene reload.
struct Shop {
    explicit Shop(Engine& engine, int32_t startCoins = 0) {
        const int index = engine.RegisterScene("Shop", [this, startCoins](Scene& s) {
            label = &s.CreateObject("Label").AddComponent<Text>();
            currency = &s.CreateObject("Currency").AddComponent<CurrencySystem>(startCoins);
            currency->moneyText = label;
            currency->OnMoneyCollected.Add([this] { ++collected; });
            currency->OnMoneyDecreased.Add([this] { ++decreased; });
        });
        engine.LoadScene(index);
        engine.Tick(0.02f);  // a reload happens at the end of a frame
    }
    CurrencySystem* currency = nullptr;
    Text* label = nullptr;
    int collected = 0;
    int decreased = 0;
};

TEST(CurrencySystem, GainsAreStoredCountedForTheRunAndAnnounced) {
    Engine engine;
    Shop shop(engine);
    EXPECT_EQ(shop.label->text, "0");  // shown when the scene starts

    shop.currency->IncreaseMoney(30);
    shop.currency->IncreaseMoney(30);
    EXPECT_EQ(shop.currency->Coins(), 60);
    EXPECT_EQ(shop.currency->GetMoneySession(), 60);
    EXPECT_EQ(engine.store().GetInt("Money", -1), 60);
    EXPECT_EQ(shop.collected, 2);
    EXPECT_EQ(shop.decreased, 0);
    EXPECT_EQ(shop.label->text, "60");

    shop.currency->IncreaseMoney(-10);  // unchecked: lowers both counters
    EXPECT_EQ(shop.currency->Coins(), 50);
    EXPECT_EQ(shop.currency->GetMoneySession(), 50);
    EXPECT_EQ(engine.store().GetInt("Money", -1), 50);
}

TEST(CurrencySystem, PaymentsAboveTheBalanceOrNegativeChangeNothing) {
    struct Case {
        int32_t amount;
        bool paid;
        int32_t left;
    };
    for (const Case c :
         {Case{100, true, 0}, Case{101, false, 100}, Case{-5, false, 100}, Case{0, true, 100}}) {
        SCOPED_TRACE(c.amount);
        Engine engine;
        engine.store().SetInt("Money", 100);
        Shop shop(engine);
        EXPECT_EQ(shop.currency->DecreaseMoney(c.amount), c.paid);
        EXPECT_EQ(shop.currency->Coins(), c.left);
        EXPECT_EQ(engine.store().GetInt("Money", -1), c.left);
        EXPECT_EQ(shop.label->text, std::to_string(c.left));
        EXPECT_EQ(shop.decreased, c.paid ? 1 : 0);
        EXPECT_EQ(shop.currency->GetMoneySession(), 0);  // payments never touch the run's earnings
    }
}

TEST(CurrencySystem, HasMoneyIncludesTheWholeBalanceAndZero) {
    Engine engine;
    Shop shop(engine);
    EXPECT_TRUE(shop.currency->HasMoney(0));
    EXPECT_FALSE(shop.currency->HasMoney(1));
}

TEST(CurrencySystem, AuthoredStartBalanceOnlyAppliesWhileNothingIsStored) {
    Engine engine;
    Shop first(engine, 25);
    EXPECT_EQ(first.currency->Coins(), 25);
    first.currency->DecreaseMoney(5);

    Shop second(engine, 25);  // a scene load: the stored 20 wins over the authored 25
    EXPECT_EQ(second.currency->Coins(), 20);
}

TEST(CurrencySystem, BalanceSurvivesTheProcessAndRunEarningsStartOver) {
    char pattern[] = "/tmp/dg-currency-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path dir = pattern;
    {
        Engine engine;
        engine.SetStore(SqliteSettingsStore::Open(dir / "settings.db"));
        Shop shop(engine);
        shop.currency->IncreaseMoney(70);
        shop.currency->DecreaseMoney(20);
    }
    {
        Engine engine;  // a new process reading the same file
        engine.SetStore(SqliteSettingsStore::Open(dir / "settings.db"));
        Shop shop(engine);
        EXPECT_EQ(shop.currency->Coins(), 50);
        EXPECT_EQ(shop.currency->GetMoneySession(), 0);
        EXPECT_EQ(shop.label->text, "50");
    }
    std::filesystem::remove_all(dir);
}

// Two copies of the game on one store file, as when both start before either earns: a run
// earning 60 and one earning 75 on a balance of 15 leave 150, and a payment sees both.
TEST(CurrencySystem, TwoWritersOnOneFileLoseNoCoins) {
    char pattern[] = "/tmp/dg-currency-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path file = std::filesystem::path(pattern) / "settings.db";
    SqliteSettingsStore::Open(file)->SetInt(CurrencySystem::MONEY_KEY, 15);
    {
        Engine one, two;
        one.SetStore(SqliteSettingsStore::Open(file));
        two.SetStore(SqliteSettingsStore::Open(file));
        Shop first(one), second(two);
        first.currency->IncreaseMoney(60);
        second.currency->IncreaseMoney(75);
        EXPECT_EQ(second.currency->Coins(), 150);
        EXPECT_EQ(second.currency->GetMoneySession(), 75);

        EXPECT_TRUE(second.currency->DecreaseMoney(100));
        EXPECT_FALSE(first.currency->DecreaseMoney(60)) << "only 50 are left";
        EXPECT_EQ(first.currency->Coins(), 50);
        EXPECT_EQ(first.label->text, "50");
        EXPECT_EQ(first.decreased, 0);
    }
    EXPECT_EQ(SqliteSettingsStore::Open(file)->GetInt(CurrencySystem::MONEY_KEY), 50);
    std::filesystem::remove_all(pattern);
}

}  // namespace
}  // namespace dg
