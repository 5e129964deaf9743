/*
 * Runs the stat shop from click to result: a scene with one upgrade row is built, its button is
 * pressed, and the outcome is read back from the panel texts, the coin balance, the engine's
 * store, the recorded analytics and the purchase event. Money, level, price and multiplier live in
 * the store that the Engine holds, so a test sets its keys before it constructs a ShopScene. A
 * second ShopScene on the same engine finds what the first one left there.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "meta/currency_system.h"
#include "meta/damage_multiplier.h"
#include "meta/stat_upgrade_panel_ui.h"
#include "meta/stats_upgrade_manager.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/services/analytics_client.h"
#include "platform/services/log.h"
#include "platform/store/settings_store.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace dg {
namespace {

// The stat shop with one damage row: first price 50, then 75 × (level + 1), +0.1 per level,
// three levels. A second ShopScene on the same engine is a scene reload.
struct ShopScene {
    // Both lambdas capture this. The setup callback fills the pointers below while the constructor
    // runs, and the purchase handler appends to purchased later, so a ShopScene must outlive any
    // purchase made in its scene, and its scene index must not be loaded again once it is gone.
    explicit ShopScene(Engine& engine, int32_t requiredLevel = 0) {
        const int index = engine.RegisterScene("Shop", [this, requiredLevel](Scene& s) {
            currency = &s.CreateObject("Currency").AddComponent<CurrencySystem>();
            damage = &s.CreateObject("Craft").AddComponent<DamageMultiplier>();

            GameObject& panelObject = s.CreateObject("DamagePanel");
            panel = &panelObject.AddComponent<StatUpgradePanelUI>();
            auto label = [&](const char* name) {
                return &s.CreateObject(name, &panelObject.transform()).AddComponent<Text>();
            };
            cost = label("Cost");
            level = label("Level");
            current = label("Current");
            next = label("Next");
            // The button sits under the panel object. The required-level test depends on that: a
            // click has to do nothing while the panel is inactive.
            button = &s.CreateObject("Buy", &panelObject.transform()).AddComponent<Button>();
            panel->costText = cost;
            panel->levelText = level;
            panel->currentMultiplierText = current;
            panel->nextMultiplierText = next;
            panel->purchaseButton = button;

            manager = &s.CreateObject("StatShop").AddComponent<StatsUpgradeManager>();
            manager->currencySystem = currency;
            StatsUpgradeManager::UpgradeType row;
            row.statMultiplier = damage;
            row.upgradePanel = panel;
            row.requiredPlayerLevel = requiredLevel;
            // Counts purchases, not the number on the label: the stored level starts at 0 and the
            // button goes off at 3, when the label already reads LVL. 4.
            row.maxLevel = 3;
            // Asked only for the first purchase. After that the level alone sets the price: at
            // level 1 it is 75 × 2 = 150, whatever was paid before.
            row.cost = 50;
            row.costMultiplier = 75.0f;
            row.deltaStatMultiplier = 0.1f;
            row.name = "Damage";
            manager->upgrades.push_back(row);
            manager->OnUpgradePurchased.Add([this](StatMultiplier& s) { purchased.push_back(&s); });
        });
        engine.LoadScene(index);
        // One frame runs here so that the tests can read texts and button state as soon as the
        // constructor returns.
        engine.Tick(0.02f);
    }

    CurrencySystem* currency = nullptr;
    DamageMultiplier* damage = nullptr;
    StatUpgradePanelUI* panel = nullptr;
    Text* cost = nullptr;
    Text* level = nullptr;
    Text* current = nullptr;
    Text* next = nullptr;
    Button* button = nullptr;
    StatsUpgradeManager* manager = nullptr;
    // One entry per purchase event, repeats kept, so the size is also the number of purchases.
    std::vector<StatMultiplier*> purchased;
};

struct StatShop : ::testing::Test {
    StatShop() {
        auto recording = std::make_unique<RecordingAnalytics>();
        // The raw pointer is taken before the move hands ownership to the engine. It stays usable
        // because the engine is a member of the same fixture.
        analytics = recording.get();
        engine.SetAnalytics(std::move(recording));
        engine.SetLog(std::make_unique<MemoryLog>());
    }
    Engine engine;
    RecordingAnalytics* analytics = nullptr;
};

TEST_F(StatShop, PurchasesFollowThePriceStepsUpToTheMaximum) {
    engine.store().SetInt("Money", 1000);  // earned in earlier runs
    ShopScene shop(engine);
    EXPECT_EQ(shop.cost->text, "50");
    EXPECT_EQ(shop.level->text, "LVL. 1");
    EXPECT_EQ(shop.current->text, "1");
    EXPECT_EQ(shop.next->text, ">1.1");
    EXPECT_TRUE(shop.button->interactable);

    struct Step {
        int32_t paid;
        const char* cost;  // shown after the purchase
        const char* level;
        const char* current;
        const char* next;
        bool buyable;
    };
    // After the third purchase the cost reads MAX and the button is off, yet the next multiplier
    // is still worked out and shown as >1.4.
    const Step steps[] = {
        {50, "150", "LVL. 2", "1.1", ">1.2", true},
        {150, "225", "LVL. 3", "1.2", ">1.3", true},
        {225, "MAX", "LVL. 4", "1.3", ">1.4", false},
    };
    int32_t balance = 1000;
    // Prices stored after each purchase: 75 × 2, 75 × 3, 75 × 4. The last one is written although
    // the panel shows MAX in its place.
    int32_t storedCost[] = {150, 225, 300};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Step& step = steps[i];
        shop.button->Click();
        balance -= step.paid;
        EXPECT_EQ(shop.currency->Coins(), balance);
        EXPECT_EQ(engine.store().GetInt("LevelDamageMultiplier"), i + 1);
        EXPECT_EQ(engine.store().GetInt("CostDamageMultiplier"), storedCost[i]);
        EXPECT_NEAR(engine.store().GetFloat("DamageMultiplier"), 1.0f + 0.1f * (i + 1), 1e-5f);
        EXPECT_EQ(shop.cost->text, step.cost);
        EXPECT_EQ(shop.level->text, step.level);
        EXPECT_EQ(shop.current->text, step.current);
        EXPECT_EQ(shop.next->text, step.next);
        EXPECT_EQ(shop.button->interactable, step.buyable);

        // Exactly one event per purchase. The check must stop the test on failure, since back() on
        // an empty vector is undefined.
        ASSERT_EQ(analytics->events.size(), static_cast<size_t>(i + 1));
        const RecordingAnalytics::Event& sent = analytics->events.back();
        EXPECT_EQ(sent.name, "module_upgrade");
        // The event carries the new stored level, i + 1, which is one less than the number on the
        // panel's label.
        EXPECT_EQ(sent.params, (AnalyticsParams{{"upgrade_type", std::string("DamageMultiplier")},
                                                {"upgrade_level", i + 1}}));
    }
    EXPECT_EQ(shop.purchased, (std::vector<StatMultiplier*>(3, shop.damage)));
    EXPECT_EQ(engine.store().GetInt("UpgradeFirstTime"), 1);
}

TEST_F(StatShop, ShortOfMoneyTheButtonIsOffAndNothingIsBought) {
    // One coin below the first price of 50.
    engine.store().SetInt("Money", 49);
    ShopScene shop(engine);
    EXPECT_FALSE(shop.button->interactable);

    shop.manager->TryPurchase(*shop.panel);  // even if a click got through
    EXPECT_EQ(shop.currency->Coins(), 49);
    EXPECT_FLOAT_EQ(shop.damage->Multiplier(), 1.0f);
    // HasKey tells a key that was never written from one written with its default value, which
    // GetInt could not.
    EXPECT_FALSE(engine.store().HasKey("LevelDamageMultiplier"));
    EXPECT_FALSE(engine.store().HasKey("CostDamageMultiplier"));
    EXPECT_FALSE(engine.store().HasKey("UpgradeFirstTime"));
    EXPECT_TRUE(analytics->events.empty());
    EXPECT_TRUE(shop.purchased.empty());
}

TEST_F(StatShop, LevelPriceAndMultiplierSurviveAReload) {
    engine.store().SetInt("Money", 100);
    {
        // The inner scope ends only this helper. Progress has to come back through the store: 100
        // - 50 coins, level 1 and a price of 75 × 2 = 150.
        ShopScene shop(engine);
        shop.button->Click();
    }
    ShopScene reloaded(engine);
    EXPECT_EQ(reloaded.currency->Coins(), 50);
    EXPECT_FLOAT_EQ(reloaded.damage->Multiplier(), 1.1f);
    EXPECT_EQ(reloaded.cost->text, "150");
    EXPECT_EQ(reloaded.level->text, "LVL. 2");
    EXPECT_FALSE(reloaded.button->interactable);  // 50 coins, 150 asked
}

TEST_F(StatShop, APaymentElsewhereRefreshesTheButtons) {
    ShopScene shop(engine);
    shop.currency->IncreaseMoney(60);
    shop.manager->UpdatePanels();  // gains do not refresh the shop; the next payment will
    EXPECT_TRUE(shop.button->interactable);
    // No UpdatePanels call follows, so the shop has to react to the payment itself: 60 - 20 = 40
    // no longer covers the price of 50.
    ASSERT_TRUE(shop.currency->DecreaseMoney(20));  // say, a module upgrade
    EXPECT_FALSE(shop.button->interactable);
}

TEST_F(StatShop, PanelsBelowTheRequiredPlayerLevelAreHiddenAndCannotBeClicked) {
    struct Case {
        bool storeLevel;
        int32_t currentLevel;
        bool shown;
    };
    // The first two cases differ in the store only: a missing CurrentLevel must count as level 0,
    // just like a stored 0.
    for (const Case c :
         {Case{false, 0, false}, Case{true, 0, false}, Case{true, 1, true}, Case{true, 5, true}}) {
        SCOPED_TRACE(c.currentLevel);
        // Shadows the fixture's engine so that each case starts from its own store, without the
        // purchase of an earlier case.
        Engine engine;
        engine.SetLog(std::make_unique<MemoryLog>());
        if (c.storeLevel) engine.store().SetInt("CurrentLevel", c.currentLevel);
        engine.store().SetInt("Money", 100);
        ShopScene shop(engine, /*requiredLevel=*/1);
        EXPECT_EQ(shop.panel->gameObject().ActiveSelf(), c.shown);
        shop.button->Click();
        // 100 coins cover the price of 50, so only the hidden panel can keep the balance
        // unchanged.
        EXPECT_EQ(shop.currency->Coins(), c.shown ? 50 : 100);
    }
}

}  // namespace
}  // namespace dg
