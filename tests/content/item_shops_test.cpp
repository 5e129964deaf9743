#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/item_shops.h"
#include "content/menu_game.h"
#include "interface/global_ui.h"
#include "interface/pause_menu_ui.h"
#include "meta/currency_system.h"
#include "meta/upgrade_panel_ui.h"
#include "platform/input/input.h"
#include "platform/render/animator.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/services/analytics_client.h"
#include "platform/store/settings_store.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_pointer.h"
#include "progression/start_module_system.h"
#include "services/camera_config.h"
#include "ship/main_module.h"
#include "ship/player_controller.h"
#include "ship/skin_part.h"
#include "ship/start_unit.h"
#include "ship/upgrade_unit.h"
#include "weapons/forward_turret_module.h"

namespace dg {
namespace {

// The real game scene on the menu with the shipped shops (start modules at 120, their levels
// 40 then 40 × level for the turret and the riflemen; skins at 60), `coins` in the store.
struct MenuRun : MenuGame {
    explicit MenuRun(int coins) {
        auto recording = std::make_unique<RecordingAnalytics>();
        analytics = recording.get();
        engine.SetAnalytics(std::move(recording));
        engine.store().SetInt(CurrencySystem::MONEY_KEY, coins);
        Boot();
    }
    void Reload() {
        engine.LoadScene(GAME_SCENE_NAME);
        Frames(5);
    }
    int Coins() { return scene().FindObjectOfType<CurrencySystem>()->Coins(); }
    MainModule& Core() {
        return *scene().FindObjectOfType<PlayerController>()->GetComponent<MainModule>();
    }
    // The module in the core's cell, second on the grid, when it is a start module.
    BaseModule* StartModule() {
        const auto& records = Core().Modules();
        if (records.size() < 2 || !records[1].module) return nullptr;
        BaseModule* m = records[1].module.get();
        return m->GetComponent<StartUnit>() ? m : nullptr;
    }
    std::string StartKind() {
        BaseModule* m = StartModule();
        const UpgradeUnit* unit = m ? m->GetComponent<UpgradeUnit>() : nullptr;
        return unit ? unit->UpgradeType() : "";
    }
    int StartLevel() {
        BaseModule* m = StartModule();
        return m ? m->GetComponent<UpgradeUnit>()->Level() : -1;
    }
    UpgradePanelUI& Panel(int i) {
        return *Find("ModulesPanel/Upgrades/Upgrade" + std::to_string(i))
                    .GetComponent<UpgradePanelUI>();
    }
    // The hull colour of every module on the player's grid but the core.
    std::vector<Color> HullColours() {
        std::vector<Color> out;
        for (const ShipModule& record : Core().Modules()) {
            if (!record.module || record.module.get() == &Core()) continue;
            for (SkinPart* part : record.module->gameObject().GetComponentsInChildren<SkinPart>())
                for (const auto& r : part->renderers)
                    out.push_back(r->EffectiveColor());
        }
        return out;
    }

    RecordingAnalytics* analytics = nullptr;
};

bool Near(Color a, Color b) {
    return std::abs(a.r - b.r) < 0.01f && std::abs(a.g - b.g) < 0.01f &&
           std::abs(a.b - b.b) < 0.01f;
}

std::vector<std::string> EventNames(const RecordingAnalytics& analytics) {
    std::vector<std::string> names;
    for (const auto& e : analytics.events)
        if (e.name != "level_start" && e.name != "level_finish") names.push_back(e.name);
    return names;
}

TEST(ItemShops, AFreshInstallStartsWithTheTurretMountedInTheCoresCell) {
    MenuRun run(0);
    EXPECT_EQ(run.StartKind(), "ForwardTurret");
    EXPECT_EQ(run.StartLevel(), 0);
    EXPECT_EQ(run.Core().Modules()[1].x, 0);
    EXPECT_EQ(run.Core().Modules()[1].z, 0);
    EXPECT_EQ(run.StartModule()->State(), BaseModule::ModuleState::Connected);
    // Every other start module waits hidden.
    const auto& starts = run.scene().FindObjectOfType<StartModuleSystem>()->startModules;
    ASSERT_EQ(starts.size(), 5u);
    for (size_t i = 1; i < starts.size(); ++i)
        EXPECT_FALSE(starts[i].Module()->gameObject().ActiveSelf());
    // The shipped first skin is the plates' own steel.
    for (const Color& c : run.HullColours())
        EXPECT_TRUE(Near(c, Color::FromHex("#C7D6E6").value()));
}

// From the menu: MODULES, buy the riflemen, buy their first level; the next run starts with
// them mounted at that level.
TEST(ItemShops, ABoughtSelectedAndLevelledStartModuleStartsTheNextRun) {
    MenuRun run(190);
    EXPECT_TRUE(run.Tap("MenuPanel/Box/ModulesButton"));
    ASSERT_TRUE(run.Find("ModulesPanel").ActiveSelf());
    EXPECT_EQ(run.scene().Service<CameraConfig>()->distance, CameraConfig::MENU_DISTANCE - 10.0f);

    EXPECT_EQ(run.Find("ModulesPanel/Balance/Money").GetComponent<Text>()->text, "190");
    EXPECT_TRUE(run.Tap("ModulesPanel/Items/Item1"));
    EXPECT_EQ(run.Coins(), 70);
    EXPECT_EQ(run.Find("ModulesPanel/Balance/Money").GetComponent<Text>()->text, "70");
    run.Frames(3);  // mounted once the craft is ready
    EXPECT_EQ(run.StartKind(), "Stormtrooper");
    // The turret gave its place up; the pre-placed modules kept theirs.
    EXPECT_EQ(run.Core().Modules().size(), 5u);
    for (const ShipModule& record : run.Core().Modules())
        EXPECT_EQ(record.module->GetComponent<ForwardTurretModule>(), nullptr);
    ASSERT_TRUE(run.Find("ModulesPanel/Upgrades/Upgrade1").ActiveSelf());
    EXPECT_FALSE(run.Find("ModulesPanel/Upgrades/Upgrade0").ActiveSelf());
    EXPECT_EQ(run.Panel(1).costText->text, "40");
    EXPECT_EQ(run.Panel(1).levelText->text, "LVL. 1");

    EXPECT_TRUE(run.Tap("ModulesPanel/Upgrades/Upgrade1/BuyButton"));
    EXPECT_EQ(run.Coins(), 30);
    EXPECT_EQ(run.StartLevel(), 1);
    EXPECT_EQ(run.Panel(1).levelText->text, "LVL. 2");
    EXPECT_EQ(run.Panel(1).costText->text, "80");
    EXPECT_FALSE(run.Panel(1).purchaseButton->interactable);  // 30 coins do not cover 80
    SettingsStore& store = run.engine.store();
    EXPECT_EQ(store.GetInt("SelectedModule"), 1);
    EXPECT_EQ(store.GetInt("LevelUpgradeStormtrooper"), 1);
    EXPECT_EQ(store.GetInt("CostUpgradeStormtrooper"), 80);
    EXPECT_EQ(
        EventNames(*run.analytics),
        (std::vector<std::string>{"module_purchased", "module_upgrade", "upgrade_first_time"}));

    // Esc is the screen's Back: the pause menu stays shut.
    run.engine.input().SetKey(Key::Escape, true);
    run.Frames(1);
    run.engine.input().SetKey(Key::Escape, false);
    run.Frames(1);
    EXPECT_FALSE(run.Find("ModulesPanel").ActiveSelf());
    EXPECT_TRUE(run.Find("MenuPanel").ActiveSelf());
    EXPECT_FALSE(run.scene().FindObjectOfType<PauseMenuUI>()->IsOpen());
    EXPECT_EQ(run.scene().Service<CameraConfig>()->distance, CameraConfig::MENU_DISTANCE);

    run.Reload();
    EXPECT_EQ(run.StartKind(), "Stormtrooper");
    EXPECT_EQ(run.StartLevel(), 1);
    EXPECT_EQ(run.Coins(), 30);
    EXPECT_EQ(run.Panel(1).costText->text, "80");
}

// A start module's levels cost 40, then 40 × the level reached, up to the unit's last level.
TEST(ItemShops, ModuleLevelsFollowThePriceStepsUpToMax) {
    MenuRun run(1000);
    EXPECT_TRUE(run.Tap("MenuPanel/Box/ModulesButton"));
    const int paid[] = {40, 80, 120, 160};
    int balance = 1000;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(run.Panel(0).purchaseButton->interactable);
        EXPECT_TRUE(run.Tap("ModulesPanel/Upgrades/Upgrade0/BuyButton"));
        balance -= paid[i];
        EXPECT_EQ(run.Coins(), balance);
        EXPECT_EQ(run.StartLevel(), i + 1);
    }
    EXPECT_EQ(run.Panel(0).costText->text, "MAX");
    EXPECT_EQ(run.Panel(0).levelText->text, "LVL. 5");
    EXPECT_FALSE(run.Panel(0).purchaseButton->interactable);

    // A level of a start module that is not the chosen one (the screen shows the chosen one's
    // panel, the shop sells every row) goes to its unit and waits for it to be chosen.
    run.Panel(2).Purchase();
    EXPECT_EQ(run.Coins(), balance - 50);
    EXPECT_EQ(run.engine.store().GetInt("LevelUpgradeRocket"), 1);
    const auto& starts = run.scene().FindObjectOfType<StartModuleSystem>()->startModules;
    EXPECT_EQ(starts[2].Module()->GetComponent<UpgradeUnit>()->Level(), 1);
    EXPECT_EQ(run.StartKind(), "ForwardTurret");
}

TEST(ItemShops, ASelectedSkinRecoloursTheCraftsModulesAndStaysSelected) {
    MenuRun run(80);
    EXPECT_TRUE(run.Tap("MenuPanel/Box/SkinsButton"));
    EXPECT_TRUE(run.Tap("SkinsPanel/Items/Item2"));
    EXPECT_EQ(run.Coins(), 20);
    const Color teal = Color::FromHex("#3FC1B0").value();
    const std::vector<Color> hull = run.HullColours();
    ASSERT_FALSE(hull.empty());
    for (const Color& c : hull)
        EXPECT_TRUE(Near(c, teal));
    EXPECT_TRUE(run.Find("SkinsPanel/SkinFill").ActiveSelf());  // the collection moves on
    // A module drifting free keeps its own colour until the craft takes it aboard.
    BaseModule* drifting = nullptr;
    for (BaseModule* m : run.scene().FindObjectsOfType<BaseModule>())
        if (m->State() == BaseModule::ModuleState::Free &&
            m->gameObject().GetComponentInChildren<SkinPart>())
            drifting = m;
    ASSERT_NE(drifting, nullptr);
    const SkinPart& plate = *drifting->gameObject().GetComponentInChildren<SkinPart>();
    EXPECT_FALSE(Near(plate.renderers[0]->EffectiveColor(), teal));
    run.Core().ConnectModule(*drifting, nullptr);
    EXPECT_TRUE(Near(plate.renderers[0]->EffectiveColor(), teal));
    EXPECT_EQ(EventNames(*run.analytics), std::vector<std::string>{"color_purchased"});
    EXPECT_EQ(run.analytics->events.back().params, (AnalyticsParams{{"color", 2}}));

    // Not enough for another: nothing changes, and the screen says why.
    EXPECT_TRUE(run.Tap("SkinsPanel/Items/Item3"));
    EXPECT_EQ(run.Coins(), 20);
    EXPECT_EQ(run.engine.store().GetInt("PurchasedSkin3"), 0);
    EXPECT_EQ(run.engine.store().GetInt("SelectedSkin"), 2);

    run.Reload();
    for (const Color& c : run.HullColours())
        EXPECT_TRUE(Near(c, teal));
    EXPECT_EQ(run.Coins(), 20);
}

TEST(ItemShops, ALockedStartModuleTheCoinsDoNotCoverIsRefusedVisibly) {
    MenuRun run(100);
    EXPECT_TRUE(run.Tap("MenuPanel/Box/ModulesButton"));
    EXPECT_TRUE(run.Tap("ModulesPanel/Items/Item3"));
    EXPECT_EQ(run.Coins(), 100);  // 120 needed
    EXPECT_EQ(run.StartKind(), "ForwardTurret");
    EXPECT_FALSE(run.engine.store().HasKey("SelectedModule"));
    EXPECT_TRUE(run.Find("ModulesPanel/NotEnoughCoins").ActiveSelf());
    run.Frames(100);
    EXPECT_FALSE(run.Find("ModulesPanel/NotEnoughCoins").ActiveSelf());
}

// The red mark on MODULES (and its animator's "HasMoney") follows whether the coins cover the
// chosen module's next level, on every gain and payment.
TEST(ItemShops, TheAttentionMarkFollowsTheChosenModulesNextPrice) {
    MenuRun run(39);  // the turret's first level costs 40
    GlobalUI& ui = *run.scene().Service<GlobalUI>();
    EXPECT_FALSE(ui.attentionImage->gameObject().ActiveSelf());
    EXPECT_FALSE(ui.openTowerAnimator->GetBool("HasMoney"));
    run.scene().FindObjectOfType<CurrencySystem>()->IncreaseMoney(1);
    EXPECT_TRUE(ui.attentionImage->gameObject().ActiveSelf());
    EXPECT_TRUE(ui.openTowerAnimator->GetBool("HasMoney"));
    EXPECT_TRUE(run.Tap("MenuPanel/Box/ModulesButton"));
    EXPECT_TRUE(run.Tap("ModulesPanel/Upgrades/Upgrade0/BuyButton"));  // now 80 for the next
    EXPECT_EQ(run.Coins(), 0);
    EXPECT_FALSE(ui.attentionImage->gameObject().ActiveSelf());
}

// Rows that would break a shop are refused with the file and the field named.
TEST(ItemShops, RefusesShopFilesThatWouldShareKeysOrBreakTheScreens) {
    const auto file = std::filesystem::temp_directory_path() / "dg_item_shops.json";
    const std::string turret = R"({"kind": "ForwardTurret", "Cost": 5, "CostMultiplier": 5})";
    const std::string skin = R"({"name": "A", "color": "#102030"})";
    auto shops = [](const std::string& type, const std::string& modules, const std::string& skins) {
        return R"({"modules": {"type": "Module", "itemCost": 10, "items": [)" + modules +
               R"(]}, "skins": {"type": ")" + type + R"(", "itemCost": 10, "items": [)" + skins +
               "]}}";
    };
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {shops("Skin", turret + "," + turret, skin),
         "modules.items[1]': 'ForwardTurret' is already"},
        {shops("Skin", R"({"kind": "Damage", "Cost": 5, "CostMultiplier": 5})", skin),
         "modules.items[0]': 'Damage' is no start module"},
        {shops("Module", turret, skin), "field 'skins': 'type' must differ"},
        {shops("", turret, skin), "'type' must not be empty"},
        {shops("Skin", turret, R"({"name": "A", "color": [1.5, 0, 0]})"),
         "skins.items[0]': 'color' channels must lie in 0 to 1"},
        {shops("Skin", R"({"kind": "ForwardTurret", "Cost": -1, "CostMultiplier": 5})", skin),
         "modules.items[0].Cost': must be from 0 to 100000000, got -1"},
        {shops("Skin", turret, ""), "'skins.items': needs at least one skin"},
        {shops("Skin", turret,
               skin + "," + skin + "," + skin + "," + skin + "," + skin + "," + skin + "," + skin +
                   "," + skin + "," + skin),
         "'skins.items': at most 8 skins"},
    };
    const StartKindTest isKind = [](std::string_view kind) { return kind == "ForwardTurret"; };
    for (const Case& c : cases) {
        std::ofstream(file) << c.text;
        const auto read = LoadItemShops(file, isKind);
        ASSERT_FALSE(read) << c.text;
        EXPECT_NE(read.Error().Message().find(c.message), std::string::npos)
            << read.Error().Message();
    }
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace dg
