/*
 * Takes shops, coins, purchase analytics and an unlock bar through loaded scenes, and checks both
 * the visible objects and the stored keys. A tap on a tile's button selects an owned item; for a
 * locked one the shop takes the price from the coins, marks it purchased and selects it, or
 * refuses and leaves everything as it was. The scene's listeners record which of these happened.
 * Coins must be stored, and the engine's services replaced, before a ShopScene is built, because
 * loading the scene reads the store.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "meta/currency_system.h"
#include "meta/shop.h"
#include "meta/shop_analytics.h"
#include "meta/shop_item.h"
#include "meta/skinfill.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/services/analytics_client.h"
#include "platform/services/log.h"
#include "platform/store/settings_store.h"
#include "platform/store/sqlite_settings_store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace dg {
namespace {

// A module shop (type word "Module", items 0..3 at 500 coins each) with its purchase
// listener, and a second shop of the word "Skin" over items of the same indices. A second
// ShopScene on the same engine is the next scene load.
struct ShopScene {
    // The builder and its listeners capture this, so a ShopScene has to stay at its address while
    // its scene is in use. The tick after LoadScene completes the load and start-up, so the caller
    // finds the stored state already applied.
    explicit ShopScene(Engine& engine) {
        const int index = engine.RegisterScene("Shop", [this](Scene& s) {
            currency = &s.CreateObject("Currency").AddComponent<CurrencySystem>();
            modules = &MakeShop(s, "Module", moduleItems);
            modules->gameObject().AddComponent<ModuleShopAnalytic>();
            skins = &MakeShop(s, "Skin", skinItems);
            // Added inside the builder, ahead of start-up, so the selection restored on load is
            // recorded as well: a fresh store yields selected == {0}.
            modules->OnItemSelected.Add([this](int32_t i) { selected.push_back(i); });
            modules->OnItemPurchased.Add([this](int32_t i) { purchased.push_back(i); });
            modules->OnPurchaseRefused.Add([this](int32_t i) { refused.push_back(i); });
        });
        engine.LoadScene(index);
        engine.Tick(0.02f);
    }

    // Fills items with bare pointers to components that the scene owns; they are good only as long
    // as that scene is.
    Shop& MakeShop(Scene& s, const char* type, std::vector<ShopItem*>& items) {
        GameObject& go = s.CreateObject(type);
        auto& shop = go.AddComponent<Shop>();
        shop.shopType = type;
        shop.itemCost = 500;
        GameObject& row = s.CreateObject("Items", &go.transform());
        shop.shopTransform = &row.transform();
        // The frame begins as a child of the row, which therefore has one child that is not an
        // item. Selecting moves it under the chosen tile.
        shop.selectRect = &s.CreateObject("Frame", &row.transform()).AddComponent<RectTransform>();
        // Authored indices, not the child order: the last child is item 0.
        for (int32_t i : {1, 2, 3, 0}) {
            GameObject& tile = s.CreateObject("Item", &row.transform());
            auto& item = tile.AddComponent<ShopItem>();
            item.index = i;
            item.button = &tile.AddComponent<Button>();
            item.lockImage = &s.CreateObject("Lock", &tile.transform());
            item.costText = &s.CreateObject("Cost", &tile.transform()).AddComponent<Text>();
            items.push_back(&item);
        }
        return shop;
    }
    // Searches by authored index, because position 0 of the vector holds item 1. Find returns null
    // when nothing matches and Module dereferences the result, so the index must be 0 to 3.
    ShopItem& Module(int32_t index) { return *Find(moduleItems, index); }
    static ShopItem* Find(const std::vector<ShopItem*>& items, int32_t index) {
        for (ShopItem* item : items)
            if (item->index == index) return item;
        return nullptr;
    }
    // The frame has to be the tile's first child, ahead of the lock and the cost text. Only the
    // module shop's frame is looked at, so a skin item never counts as framed.
    bool Framed(const ShopItem& item) const {
        const Transform* frame = &modules->selectRect->transform();
        return frame->Parent() == &item.transform() && item.transform().Children().front() == frame;
    }

    CurrencySystem* currency = nullptr;
    Shop* modules = nullptr;
    Shop* skins = nullptr;
    std::vector<ShopItem*> moduleItems;
    std::vector<ShopItem*> skinItems;
    std::vector<int32_t> selected, purchased, refused;
};

struct ShopTest : ::testing::Test {
    ShopTest() { Use(engine); }
    // Needed for each further engine a test creates. The engine owns the recorder, and analytics
    // points to that of the engine passed last.
    void Use(Engine& e) {
        auto recording = std::make_unique<RecordingAnalytics>();
        analytics = recording.get();
        e.SetAnalytics(std::move(recording));
        e.SetLog(std::make_unique<MemoryLog>());
    }
    Engine engine;
    RecordingAnalytics* analytics = nullptr;
};

TEST_F(ShopTest, AFreshStoreOwnsAndSelectsTheFirstItemOfEachShop) {
    ShopScene shop(engine);
    SettingsStore& store = engine.store();
    EXPECT_EQ(store.GetInt("PurchasedModule0"), 1);
    EXPECT_EQ(store.GetInt("PurchasedSkin0"), 1);
    // Item 0 is selected as a fallback: the selection is announced but not written, unlike its
    // ownership, which is stored as 1.
    EXPECT_FALSE(store.HasKey("SelectedModule"));
    EXPECT_EQ(shop.selected, std::vector<int32_t>{0});
    EXPECT_TRUE(shop.Framed(shop.Module(0)));
    EXPECT_FALSE(shop.Module(0).lockImage->ActiveSelf());
    EXPECT_TRUE(shop.Module(2).lockImage->ActiveSelf());
    EXPECT_EQ(shop.Module(2).costText->text, "500");
}

TEST_F(ShopTest, ATapBuysALockedItemOnceAndSelectsIt) {
    engine.store().SetInt("Money", 600);
    ShopScene shop(engine);
    // Drops the 0 recorded at start-up, so the lists below hold taps alone.
    shop.selected.clear();
    shop.Module(2).button->Click();

    SettingsStore& store = engine.store();
    EXPECT_EQ(shop.currency->Coins(), 100);
    EXPECT_EQ(store.GetInt("Money"), 100);
    EXPECT_EQ(store.GetInt("PurchasedModule2"), 1);
    EXPECT_EQ(store.GetInt("SelectedModule"), 2);
    EXPECT_FALSE(shop.Module(2).lockImage->ActiveSelf());
    EXPECT_TRUE(shop.Framed(shop.Module(2)));
    EXPECT_EQ(shop.purchased, std::vector<int32_t>{2});
    EXPECT_EQ(shop.selected, std::vector<int32_t>{2});
    // Only the module shop carries the analytics listener. The event's value is the item index,
    // here 2.
    ASSERT_EQ(analytics->events.size(), 1u);
    EXPECT_EQ(analytics->events[0].name, "module_purchased");
    EXPECT_EQ(analytics->events[0].params, (AnalyticsParams{{"module_type", 2}}));
    EXPECT_TRUE(analytics->events[0].flushed);
    // The other shop's item 2 stays locked: its keys carry its own word.
    EXPECT_EQ(store.GetInt("PurchasedSkin2"), 0);
    EXPECT_TRUE(ShopScene::Find(shop.skinItems, 2)->lockImage->ActiveSelf());

    // Owned now: the next tap selects only. An owned item 0 is selected back for free.
    shop.Module(0).button->Click();
    shop.Module(2).button->Click();
    EXPECT_EQ(shop.currency->Coins(), 100);
    EXPECT_EQ(shop.purchased.size(), 1u);
    // The purchase added the first 2, the later taps 0 and 2: choosing an owned item is announced
    // each time, while purchased and the events stay at one.
    EXPECT_EQ(shop.selected, (std::vector<int32_t>{2, 0, 2}));
    EXPECT_EQ(analytics->events.size(), 1u);
}

TEST_F(ShopTest, APurchaseTheCoinsDoNotCoverChangesNothing) {
    engine.store().SetInt("Money", 400);
    ShopScene shop(engine);
    shop.Module(3).button->Click();
    EXPECT_EQ(shop.currency->Coins(), 400);
    EXPECT_EQ(engine.store().GetInt("PurchasedModule3"), 0);
    EXPECT_FALSE(engine.store().HasKey("SelectedModule"));
    EXPECT_TRUE(shop.Module(3).lockImage->ActiveSelf());
    EXPECT_TRUE(shop.Framed(shop.Module(0)));
    EXPECT_TRUE(shop.purchased.empty());
    // This 0 is the start-up selection; the refused tap added nothing. With 400 coins against a
    // price of 500 the item goes to refused instead.
    EXPECT_EQ(shop.selected, std::vector<int32_t>{0});
    EXPECT_EQ(shop.refused, std::vector<int32_t>{3});  // the screen tells the player
    EXPECT_TRUE(analytics->events.empty());
}

TEST_F(ShopTest, ABoughtItemAndItsSelectionSurviveARestartOnTheSameStoreFile) {
    const auto dir = std::filesystem::temp_directory_path() / "dg_shop_restart";
    // Leftovers of an aborted run would bring their own coins and purchases, so the directory
    // starts empty.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto file = dir / "settings.db";
    {
        Engine first;
        // Comes before SetStore, which is given the address of the engine's log: Use replaces that
        // log.
        Use(first);
        first.SetStore(SqliteSettingsStore::Open(file, &first.log()));
        first.store().SetInt("Money", 700);
        ShopScene shop(first);
        shop.Module(3).button->Click();
        EXPECT_EQ(shop.currency->Coins(), 200);
    }
    // The first engine ended with its block, so what this one knows can come only from the file:
    // 700 - 500 = 200 coins and item 3.
    Engine second;
    Use(second);
    second.SetStore(SqliteSettingsStore::Open(file, &second.log()));
    ShopScene shop(second);
    EXPECT_EQ(shop.currency->Coins(), 200);  // spent once
    EXPECT_EQ(shop.selected, std::vector<int32_t>{3});
    EXPECT_TRUE(shop.Framed(shop.Module(3)));
    EXPECT_FALSE(shop.Module(3).lockImage->ActiveSelf());
    shop.Module(3).button->Click();
    EXPECT_EQ(shop.currency->Coins(), 200);
    std::filesystem::remove_all(dir);
}

// The unlock bar: a second's pause, then one fifth further; the last fifth celebrates.
TEST_F(ShopTest, TheUnlockBarFillsOneFifthAfterAPause) {
    struct Case {
        int32_t stage;
        const char* before;  // shown when enabled and still after 0.9 s
        const char* after;
        bool win;
    };
    // The resting text counts 19 points a stage (2 * 19 = 38, 4 * 19 = 76), the final one 20: 2 *
    // 20 + 20 = 60. Stage 4 has no final text, as a win hides the label.
    const Case cases[] = {{0, "0%", "20%", false}, {2, "38%", "60%", false}, {4, "76%", "", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        // A new engine for each case, so the stored module count of one does not reach the next.
        Engine e;
        Use(e);
        Skinfill* fill = nullptr;
        GameObject* win = nullptr;
        const int index = e.RegisterScene("Fill", [&](Scene& s) {
            GameObject& go = s.CreateObject("SkinFill");
            // Kept inactive through load and wiring; the bar's pause begins with the activation
            // after the load.
            go.SetActive(false);
            fill = &go.AddComponent<Skinfill>();
            fill->stage = c.stage;
            fill->moduleSprites = {"a", "b"};
            // Sprites are indexed from 0, so level 1 shows "b".
            fill->level = 1;
            fill->speed = 0.5f;
            fill->skin = &s.CreateObject("Skin", &go.transform()).AddComponent<Image>();
            fill->fill = &s.CreateObject("Fill", &go.transform()).AddComponent<Image>();
            fill->percent = &s.CreateObject("Percent", &go.transform()).AddComponent<Text>();
            win = &s.CreateObject("Win", &go.transform());
            fill->win = win;
        });
        e.LoadScene(index);
        e.Tick(0.02f);
        fill->gameObject().SetActive(true);
        EXPECT_EQ(fill->skin->sprite, "b");
        // 45 ticks of 0.02 s are 0.9 s, still inside the one second pause. The 200 that follow add
        // 4 s, enough for the bar to finish.
        for (int i = 0; i < 45; ++i)
            e.Tick(0.02f);
        EXPECT_EQ(fill->percent->text, c.before);
        for (int i = 0; i < 200; ++i)
            e.Tick(0.02f);
        EXPECT_TRUE(fill->Finished());
        EXPECT_EQ(win->ActiveSelf(), c.win);
        EXPECT_EQ(fill->percent->gameObject().ActiveSelf(), !c.win);
        if (!c.win) {
            EXPECT_EQ(fill->percent->text, c.after);
        }
        EXPECT_FLOAT_EQ(fill->fill->fillAmount, c.win ? 1.0f : c.stage * 0.2f + 0.2f);
        // An unset key returns the default 9, so 9 means that a partial fill raised no count; the
        // win leaves 10.
        EXPECT_EQ(e.store().GetInt("OpenedModules", 9), c.win ? 10 : 9);
    }
}

}  // namespace
}  // namespace dg
