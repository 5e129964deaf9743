/*
 * Buys a damage level in the running game by tapping its interface, and feeds the shop's row
 * loader input that it must refuse. The first test seeds the store with coins, boots to the menu
 * and checks that the places a purchase touches agree: the store, the currency system, the craft's
 * components and the panel's texts. It then loads the game scene again on the same engine to see
 * that the level survives. The second test needs no engine: it writes small JSON files and matches
 * the loader's error messages.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "content/menu_game.h"
#include "content/stat_shop.h"
#include "interface/global_ui.h"
#include "meta/currency_system.h"
#include "meta/damage_multiplier.h"
#include "meta/stat_upgrade_panel_ui.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/store/settings_store.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_pointer.h"
#include "services/camera_config.h"
#include "services/game_config.h"
#include "services/input_system.h"
#include "ship/player_controller.h"
#include "stats/ship_damage_system.h"

namespace dg {
namespace {

// The real game scene on the menu, with `coins` already in the store.
struct ShopRun : MenuGame {
    // The coins go into the store before Boot, so the first scene to load already finds them.
    explicit ShopRun(int coins) {
        engine.store().SetInt(CurrencySystem::MONEY_KEY, coins);
        Boot();
    }
    // Looks the craft up afresh on each call, so it still works after a scene load, and reads the
    // live component instead of the stored value.
    float CraftDamageMultiplier() {
        return scene()
            .FindObjectOfType<PlayerController>()
            ->GetComponent<DamageMultiplier>()
            ->Multiplier();
    }
};

// From the menu's UPGRADES to a damage level bought and back; the level carries into the next
// load of the scene.
TEST(MenuStatShop, BuysADamageLevelFromTheMenuAndKeepsItForTheNextRun) {
    // 100 coins cover the first price of 30 and leave 70, enough for the row of 40 checked further
    // down.
    ShopRun run(100);
    GameObject& menu = run.Find("MenuPanel");
    GameObject& shop = run.Find("ShopPanel");
    ASSERT_FALSE(shop.ActiveSelf());

    EXPECT_TRUE(run.Tap("MenuPanel/Box/UpgradesButton"));
    EXPECT_TRUE(shop.ActiveSelf());
    EXPECT_FALSE(menu.ActiveSelf());
    EXPECT_EQ(run.scene().Service<CameraConfig>()->distance, CameraConfig::MENU_DISTANCE - 10.0f);
    EXPECT_TRUE(run.scene().Service<InputSystem>()->IsLocked());
    EXPECT_EQ(run.Find("ShopPanel/Balance/Money").GetComponent<Text>()->text, "100");
    // The space between the rows is the shop's too: a drag there steers nothing.
    EXPECT_TRUE(run.pointer.Press(run.scene(), {540.0f, 1300.0f}, {}));
    // Ends the open press without a release, so the pointer is free for the next Tap.
    run.pointer.Cancel();

    // The reference is held across the purchase, so the later checks read the same panel's updated
    // texts.
    const auto& damage = *run.Find("ShopPanel/Rows/Row0").GetComponent<StatUpgradePanelUI>();
    EXPECT_EQ(damage.nameText->text, "DAMAGE");
    EXPECT_EQ(damage.costText->text, "30");
    EXPECT_TRUE(run.Tap("ShopPanel/Rows/Row0/BuyButton"));

    SettingsStore& store = run.engine.store();
    EXPECT_EQ(run.scene().FindObjectOfType<CurrencySystem>()->Coins(), 70);
    EXPECT_EQ(store.GetInt(CurrencySystem::MONEY_KEY, 0), 70);
    // The stored level counts purchases from 0 and the label counts from 1: one purchase gives 1
    // here and "LVL. 2" on the panel.
    EXPECT_EQ(store.GetInt("LevelDamageMultiplier", 0), 1);
    // What is stored is the price of the next level, 60, not the 30 just paid.
    EXPECT_EQ(store.GetInt("CostDamageMultiplier", 0), 60);
    EXPECT_FLOAT_EQ(store.GetFloat("DamageMultiplier", 0.0f), 1.1f);
    EXPECT_FLOAT_EQ(run.CraftDamageMultiplier(), 1.1f);
    EXPECT_FLOAT_EQ(run.scene().FindObjectOfType<ShipDamageSystem>()->StockFactor(), 1.1f);
    EXPECT_EQ(damage.levelText->text, "LVL. 2");
    EXPECT_EQ(damage.costText->text, "60");
    EXPECT_EQ(damage.currentMultiplierText->text, "1.1");
    EXPECT_EQ(damage.nextMultiplierText->text, ">1.2");
    EXPECT_EQ(run.Find("ShopPanel/Balance/Money").GetComponent<Text>()->text, "70");
    // The other rows follow the balance: health (30) still fits, income (40) too.
    EXPECT_TRUE(run.Find("ShopPanel/Rows/Row2/BuyButton").GetComponent<Button>()->interactable);

    EXPECT_TRUE(run.Tap("ShopPanel/BackButton"));
    EXPECT_FALSE(shop.ActiveSelf());
    EXPECT_TRUE(menu.ActiveSelf());
    EXPECT_EQ(run.scene().Service<CameraConfig>()->distance, CameraConfig::MENU_DISTANCE);
    EXPECT_EQ(run.scene().Service<CameraConfig>()->offsetRotation, Vector3::Zero());
    EXPECT_FALSE(run.scene().Service<InputSystem>()->IsLocked());

    // The row is looked up again after this load, because the widgets found earlier belong to the
    // previous scene. The engine and its store stay the same, which is how the level can carry
    // over.
    run.engine.LoadScene(GAME_SCENE_NAME);
    run.Frames(3);
    EXPECT_FLOAT_EQ(run.CraftDamageMultiplier(), 1.1f);
    const auto& again = *run.Find("ShopPanel/Rows/Row0").GetComponent<StatUpgradePanelUI>();
    EXPECT_EQ(again.costText->text, "60");
    EXPECT_EQ(run.scene().FindObjectOfType<CurrencySystem>()->Coins(), 70);
}

// Rows that would break the shop are refused with the file and the row named.
TEST(MenuStatShop, RefusesRowsThatWouldShareOrBreakAStat) {
    const auto file = std::filesystem::temp_directory_path() / "dg_stat_shop_rows.json";
    // This row is acceptable by itself; used twice, it makes the second one, index 1, the
    // duplicate.
    const std::string damage =
        R"({"StatMultiplier": "DamageMultiplier", "Name": "D", "Cost": 30, "CostMultiplier": 30,
            "DeltaStatMultiplier": 0.1, "MaxLevel": 10})";
    struct Case {
        std::string rows;
        // Matched as a substring, so a case may give just the field's path and leave the rest of
        // the wording open.
        std::string message;
    };
    // The lower bounds differ: a DeltaStatMultiplier of 0 is refused because its range starts
    // above 0, while a Cost of 0 would be in range.
    const Case cases[] = {
        {damage + ", " + damage, "field 'upgrades[1]': this stat is already on sale"},
        {R"({"StatMultiplier": "SpeedMultiplier", "Name": "S", "Cost": 1, "CostMultiplier": 1,
             "DeltaStatMultiplier": 0.1, "MaxLevel": 1})",
         "field 'upgrades[0].StatMultiplier'"},
        {R"({"StatMultiplier": "HealthMultiplier", "Name": "H", "Cost": -5, "CostMultiplier": 1,
             "DeltaStatMultiplier": 0.1, "MaxLevel": 1})",
         "field 'upgrades[0].Cost': must be from 0 to 100000000, got -5"},
        {R"({"StatMultiplier": "HealthMultiplier", "Name": "H", "Cost": 5, "CostMultiplier": -1,
             "DeltaStatMultiplier": 0.1, "MaxLevel": 1})",
         "field 'upgrades[0].CostMultiplier': must be from 0 to 1e+08, got -1"},
        {R"({"StatMultiplier": "HealthMultiplier", "Name": "H", "Cost": 5, "CostMultiplier": 1,
             "DeltaStatMultiplier": 0, "MaxLevel": 1})",
         "field 'upgrades[0].DeltaStatMultiplier': must be above 0 and at most 100, got 0"},
        {R"({"StatMultiplier": "HealthMultiplier", "Name": "H", "Cost": 5, "CostMultiplier": 1,
             "DeltaStatMultiplier": 0.1, "MaxLevel": 0})",
         "field 'upgrades[0].MaxLevel': must be from 1 to 1000, got 0"},
        {R"({"StatMultiplier": "HealthMultiplier", "Name": "H", "Cost": 5, "CostMultiplier": 1,
             "DeltaStatMultiplier": 0.1, "MaxLevel": 1, "RequiredPlayerLevel": -1})",
         "field 'upgrades[0].RequiredPlayerLevel': must be from 0 to 1000, got -1"},
        {"", "field 'upgrades': needs at least one row"},
    };
    for (const Case& c : cases) {
        // The temporary stream truncates the file and closes it at the end of this statement, so
        // the loader below reads exactly this case's text.
        std::ofstream(file) << R"({"upgrades": [)" << c.rows << "]}";
        const auto rows = LoadStatShopRows(file);
        // Stops the test if the rows were accepted, since the next check reads an error that would
        // not exist.
        ASSERT_FALSE(rows) << c.rows;
        EXPECT_NE(rows.Error().Message().find(c.message), std::string::npos)
            << rows.Error().Message();
    }
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace dg
