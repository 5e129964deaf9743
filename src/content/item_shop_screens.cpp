/*
 * Builds the MODULES and SKINS shop screens as trees of interface objects and attaches the small
 * components that keep them current. BuildItemShopScreens is the way in: for each screen it makes
 * a hidden frame whose StatShop opens and closes it, a row of tiles, and a Shop on a separate
 * object that holds the type, the price and the chosen item. The components here then read the
 * Shop each frame or listen for its purchase events. An item's position in the data list is its
 * index throughout, so tiles, level panels, swatches and colours must be filled in the same order.
 * The pointers handed back in ItemShopScreens let AddItemShops connect the currency, the ship's
 * modules and the skins afterwards.
 */
#include "content/item_shop_screens.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "content/progression_prefabs.h"
#include "content/stat_shop.h"
#include "content/ui_palette.h"
#include "interface/global_ui.h"
#include "meta/currency_system.h"
#include "meta/shop.h"
#include "meta/shop_item.h"
#include "meta/skin_panel_ui.h"
#include "meta/skinfill.h"
#include "meta/upgrade_panel_ui.h"
#include "platform/audio/audio_source.h"
#include "platform/render/animator.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "progression/upgrade_kit.h"

namespace dg {

namespace {

// --- look (as the rest of the interface) ------------------------------------------------
using namespace ui_palette;
constexpr Color REFUSED{1.0f, 0.45f, 0.4f, 1.0f};

// Distance between tile centres, so it must stay above the tile width: 200 against 180 leaves a
// gap of 20.
constexpr float TILE_PITCH = 200.0f;
constexpr Vector2 MODULE_TILE{180.0f, 250.0f};
// The swatches are narrower and closer: 164 against a width of 150 leaves 14 between them.
constexpr float SWATCH_PITCH = 164.0f;
constexpr Vector2 SWATCH_TILE{150.0f, 250.0f};
// Counted in unscaled time, so the hint also runs out while the game's time is slowed or stopped.
constexpr float HINT_SECONDS = 1.5f;

// Positions are offsets of the rectangle's centre from the anchor point on the parent, with y
// pointing up; items hung from TOP therefore take a negative y.
GameObject& Placed(Scene& scene, const char* name, Transform& parent, Vector2 anchor,
                   Vector2 position, Vector2 size) {
    GameObject& go = scene.CreateObject(name, &parent);
    go.AddComponent<RectTransform>(anchor, position, size, Vector2{0.5f, 0.5f});
    return go;
}

Text& Label(Scene& scene, Transform& parent, const char* name, std::string text, Vector2 anchor,
            Vector2 position, Vector2 size, float fontSize, Color color = Color::White(),
            TextAlignment alignment = TextAlignment::MiddleCenter) {
    GameObject& go = Placed(scene, name, parent, anchor, position, size);
    return go.AddComponent<Text>(std::move(text), fontSize, color, alignment);
}

// --- small screen helpers ---------------------------------------------------------------

// A short "NOT ENOUGH COINS" under the item row when a shop refuses a purchase.
class RefusalHint : public Component {
    DG_COMPONENT(RefusalHint)
public:
    // Both references are filled in by Hint, which also puts this component on the screen's panel.
    Ref<Shop> shop;
    Ref<GameObject> label;

    void Start() override {
        // The callback holds a Ref rather than `this`, so a refusal that arrives after the
        // component is gone does nothing.
        if (shop)
            shop->OnPurchaseRefused.Add([self = Ref<RefusalHint>(*this)](int32_t) {
                if (self) self->Show();
            });
    }
    void Show() {
        // A second refusal while the label is showing restarts the full time instead of adding to
        // it.
        left_ = HINT_SECONDS;
        if (label) label->SetActive(true);
    }
    void Update() override {
        // Zero or less means no hint is running. The label is switched off once, in the frame
        // where the remaining time crosses zero.
        if (left_ <= 0.0f) return;
        left_ -= time().unscaledDeltaTime;
        if (left_ <= 0.0f && label) label->SetActive(false);
    }
    // Closing the screen in the middle of a hint clears both the timer and the label, so the hint
    // is not still there when the screen opens again.
    void OnDisable() override {
        left_ = 0.0f;
        if (label) label->SetActive(false);
    }

private:
    float left_ = 0.0f;
};

// The module screen shows the level shop of the chosen start module only.
class ChosenPanel : public Component {
    DG_COMPONENT(ChosenPanel)
public:
    Ref<Shop> shop;
    // Must be in shop item order, because the position in this list is compared with the shop's
    // selected index.
    std::vector<Ref<GameObject>> panels;  // one per item index

    void Update() override {
        if (!shop) return;
        const int32_t chosen = shop->Selected();
        // Sets each panel both ways every frame, so no selection event is needed. A selected index
        // that matches no entry leaves all the panels hidden.
        for (size_t i = 0; i < panels.size(); ++i) {
            if (panels[i]) panels[i]->SetActive(static_cast<int32_t>(i) == chosen);
        }
    }
};

// The skin screen: swatches that can be neither chosen nor bought are greyed; a purchase
// shows the collection's progress bar, one fifth further per skin bought.
class SkinScreen : public Component {
    DG_COMPONENT(SkinScreen)
public:
    Ref<Shop> shop;
    Ref<CurrencySystem> currency;
    std::vector<Ref<SkinPanelUI>> swatches;
    // One colour per skin, indexed by the item index that the purchase event carries.
    std::vector<Color> colors;
    Ref<Skinfill> progress;

    void Start() override {
        // Looked up in the scene when the component starts, so the screen builder has no currency
        // to pass in. Until it is found, only owned swatches count as available.
        currency = scene().FindObjectOfType<CurrencySystem>();
        if (shop)
            shop->OnItemPurchased.Add([self = Ref<SkinScreen>(*this)](int32_t index) {
                if (self) self->Bought(index);
            });
    }
    void Update() override {
        if (!shop) return;
        for (const Ref<SkinPanelUI>& ref : swatches) {
            if (!ref) continue;
            // Asked again each frame because the balance can change while the screen is open, for
            // instance after buying another skin. The price is the same for the whole shop.
            const bool affordable = currency && currency->HasMoney(shop->itemCost);
            ref->Activate(shop->IsOwned(ref->skinIndex) || affordable);
        }
    }
    // The progress box appears only in answer to a purchase; hiding it here keeps an old result
    // from greeting the player on the next visit.
    void OnDisable() override {
        if (progress) progress->gameObject().SetActive(false);
    }

private:
    void Bought(int32_t index) {
        Skinfill* fill = progress.get();
        if (!fill || !shop) return;
        // Counted afresh from the shop's items instead of kept as a running total, so skins owned
        // from earlier runs are included. Two owned gives stage 0 and six owned gives stage 4,
        // where the clamp holds it.
        int32_t owned = 0;
        for (const Ref<ShopItem>& item : shop->Items())
            if (item && shop->IsOwned(item->index)) ++owned;
        // The first skin bought (the second owned) fills the first fifth.
        fill->stage = std::min(4, std::max(0, owned - 2));
        // The level is the index of the skin just bought, not a count; the same index picks the
        // colour for the picture below.
        fill->level = index;
        if (fill->skin && index >= 0 && index < static_cast<int32_t>(colors.size()))
            fill->skin->color = colors[static_cast<size_t>(index)];
        // The box may still be showing from the previous purchase. Switching it off first makes
        // the next call a real activation, so the progress display starts over for this skin.
        fill->gameObject().SetActive(false);
        fill->gameObject().SetActive(true);
    }
};

// Makes the menu's attention mark breathe while the chosen start module's next level is
// affordable (the animator's "HasMoney", set by the module upgrade shop).
class AttentionPulse : public Component {
    DG_COMPONENT(AttentionPulse)
public:
    Ref<Animator> animator;
    Ref<RectTransform> mark;
    // The resting size; the pulse is computed from it and not from the current size, so scaling
    // errors cannot build up.
    Vector2 size{48.0f, 48.0f};

    void Update() override {
        if (!animator || !mark) return;
        // Unscaled time keeps the mark moving when game time stands still. With a sine of phase
        // times 6, one breath lasts about 1.05 seconds, and the 48-unit mark swings between
        // roughly 39 and 57. Without enough money the factor is 1, which returns the mark to its
        // resting size.
        phase_ += time().unscaledDeltaTime;
        const float s =
            animator->GetBool("HasMoney") ? 1.0f + 0.18f * std::sin(phase_ * 6.0f) : 1.0f;
        mark->sizeDelta = {size.x * s, size.y * s};
    }

private:
    float phase_ = 0.0f;
};

// --- building -----------------------------------------------------------------------------

struct Screen {
    GameObject* panel = nullptr;
    StatShop* shop = nullptr;
};

// The frame of a shop screen: the light dim, the tap catcher, title, balance and BACK.
Screen BuildScreen(Scene& scene, Transform& root, GlobalUI& ui, const char* name,
                   const char* title) {
    // Hidden from the moment it is made, before any component is added, so the screen stays closed
    // until one of the menu buttons opens it.
    GameObject& panel = scene.CreateObject(name, &root);
    panel.SetActive(false);
    Transform& p = panel.transform();
    scene.CreateObject("Backing", &p)
        .AddComponent<Image>(Color{0.0f, 0.0f, 0.0f, 0.3f})
        .cornerRadius = 0.0f;
    // Made before the title, tiles and buttons so that it lies behind them: it takes the taps that
    // miss a control, and its button has no listener, so those taps do nothing.
    GameObject& blocker = scene.CreateObject("Blocker", &p);
    blocker.AddComponent<Image>(Color::Clear()).cornerRadius = 0.0f;
    blocker.AddComponent<Button>();
    // The same component that runs the stat upgrade screen serves here for opening, going back,
    // the balance and the price tags. Its currency is not set here; AddItemShops assigns it later.
    auto& shop = panel.AddComponent<StatShop>();
    shop.shopPanel = &panel;
    shop.menuPanel = ui.menuPanel;
    shop.hudPanel = ui.gamePanel;

    Label(scene, p, "Title", title, TOP, {0.0f, -190.0f}, {1000.0f, 150.0f}, 110.0f);
    GameObject& balance = Placed(scene, "Balance", p, TOP, {0.0f, -330.0f}, {380.0f, 110.0f});
    balance.AddComponent<Image>(BACKING);
    Placed(scene, "CoinIcon", balance.transform(), {0.0f, 0.5f}, {60.0f, 0.0f}, {72.0f, 72.0f})
        .AddComponent<Image>(GOLD, "coin");
    shop.balanceText =
        &Label(scene, balance.transform(), "Money", "0", {1.0f, 0.5f}, {-140.0f, 0.0f},
               {240.0f, 90.0f}, 62.0f, Color::White(), TextAlignment::MiddleRight);

    GameObject& back = Placed(scene, "BackButton", p, BOTTOM, {0.0f, 175.0f}, {640.0f, 170.0f});
    back.AddComponent<Image>(QUIET);
    scene.CreateObject("Label", &back.transform())
        .AddComponent<Text>("BACK", 72.0f, Color::White());
    // A Ref instead of a reference to the local, because the button's callback outlives this call.
    const Ref<StatShop> self(shop);
    back.AddComponent<Button>().onClick.Add([self] {
        if (self) self->Back();
    });
    return {&panel, &shop};
}

// One item of a row: a clear button (the selection frame, moved in as its first child, draws
// behind the card), the card, the item's picture (added by the caller under the returned
// "Face"), its name and, while it is locked, a price badge.
struct Tile {
    ShopItem* item = nullptr;
    Transform* face = nullptr;
    Button* button = nullptr;
};

Tile BuildTile(Scene& scene, Transform& row, size_t index, float x, Vector2 size,
               const std::string& title) {
    const std::string name = "Item" + std::to_string(index);
    GameObject& tile = Placed(scene, name.c_str(), row, CENTRE, {x, 0.0f}, size);
    tile.AddComponent<Image>(Color::Clear());
    auto& item = tile.AddComponent<ShopItem>();
    // This index ties the tile to its entry in the data list; the shop's events and the selection
    // are expressed in it.
    item.index = static_cast<int32_t>(index);
    Button& button = tile.AddComponent<Button>();
    item.button = &button;
    Transform& t = tile.transform();
    Placed(scene, "Card", t, CENTRE, {}, size).AddComponent<Image>(CARD);
    // The parts stack without touching in a tile 250 high: measured from the bottom, the badge
    // covers 10 to 66, the name 67 to 117 and this picture box 125 to 235. A change to one height
    // has to respect the others.
    GameObject& face = Placed(scene, "Face", t, TOP, {0.0f, -70.0f}, {110.0f, 110.0f});
    Label(scene, t, "Name", title, BOTTOM, {0.0f, 92.0f}, {size.x - 8.0f, 50.0f}, 32.0f);
    GameObject& badge = Placed(scene, "Lock", t, BOTTOM, {0.0f, 38.0f}, {size.x - 24.0f, 56.0f});
    badge.AddComponent<Image>(Color{0.02f, 0.03f, 0.05f, 0.85f}).cornerRadius = 28.0f;
    // The whole badge is the lock image, so the coin and the price inside it are shown and hidden
    // together with it.
    item.lockImage = &badge;
    Placed(scene, "Coin", badge.transform(), {0.0f, 0.5f}, {30.0f, 0.0f}, {38.0f, 38.0f})
        .AddComponent<Image>(GOLD, "coin");
    // The offset and width both follow the tile's width so that the price always begins 62 from
    // the badge's left edge, clear of the coin, which ends at 49. For a 180-wide tile the badge is
    // 156 wide, and the text is centred at 112 with a width of 100.
    item.costText = &Label(scene, badge.transform(), "Price", "", {1.0f, 0.5f},
                           {-(size.x - 24.0f) * 0.5f + 34.0f, 0.0f}, {size.x - 80.0f, 50.0f}, 38.0f,
                           Color::White(), TextAlignment::MiddleCenter);
    return {&item, &face.transform(), &button};
}

// A plate 11 larger than the tile on each side. As it is drawn behind the card, only that margin
// shows, as a golden border.
RectTransform& SelectionFrame(Scene& scene, Transform& parent, Vector2 tile) {
    GameObject& frame =
        Placed(scene, "SelectFrame", parent, CENTRE, {}, {tile.x + 22.0f, tile.y + 22.0f});
    frame.AddComponent<Image>(GOLD).cornerRadius = 30.0f;
    return *frame.GetComponent<RectTransform>();
}

// The object has no parent, so the shop is active and can start while its screen is still hidden.
// It works on the tiles through the row and the frame it is given.
Shop& ShopObject(Scene& scene, const char* name, const std::string& type, int32_t cost,
                 Transform& items, RectTransform& frame) {
    GameObject& go = scene.CreateObject(name);
    auto& shop = go.AddComponent<Shop>();
    shop.shopType = type;
    shop.itemCost = cost;
    shop.shopTransform = &items;
    shop.selectRect = &frame;
    return shop;
}

// The component goes on the panel and not on the label: the label is inactive most of the time and
// could not run its own timer. At a y of -440 the text covers -405 to -475, just below the balance
// plate, which ends at -385.
GameObject& Hint(Scene& scene, Transform& p, Shop& shop, float y) {
    Text& hint = Label(scene, p, "NotEnoughCoins", "NOT ENOUGH COINS", TOP, {0.0f, y},
                       {900.0f, 70.0f}, 50.0f, REFUSED);
    hint.gameObject().SetActive(false);
    auto& refusal = p.gameObject().AddComponent<RefusalHint>();
    refusal.shop = &shop;
    refusal.label = &hint.gameObject();
    return hint.gameObject();
}

// One start module's level shop: picture, title, level, description and the buy button.
UpgradePanelUI& BuildUpgradeRow(Scene& scene, Transform& parent, size_t index,
                                const UpgradeData* card, const std::string& title,
                                StatShop& screen) {
    const std::string name = "Upgrade" + std::to_string(index);
    GameObject& row = Placed(scene, name.c_str(), parent, CENTRE, {}, {960.0f, 300.0f});
    row.AddComponent<Image>(CARD);
    Transform& r = row.transform();
    auto& panel = row.AddComponent<UpgradePanelUI>();
    // Across the 960-wide row the plate takes 30 to 190, the title and level start at 210, and the
    // buy button takes 700 to 940. The description below ends at 660, short of the button.
    GameObject& plate =
        Placed(scene, "Plate", r, {0.0f, 1.0f}, {110.0f, -110.0f}, {160.0f, 160.0f});
    plate.AddComponent<Image>(QUIET, "circle");
    // A module without an upgrade card still gets its row; only the picture name is left blank.
    panel.picture = &Placed(scene, "Picture", plate.transform(), CENTRE, {}, {110.0f, 110.0f})
                         .AddComponent<Image>(ACCENT, card ? card->picture : "");
    Label(scene, r, "Title", title, {0.0f, 1.0f}, {390.0f, -60.0f}, {360.0f, 80.0f}, 60.0f,
          Color::White(), TextAlignment::MiddleLeft);
    panel.levelText = &Label(scene, r, "Level", "", {0.0f, 1.0f}, {390.0f, -130.0f},
                             {360.0f, 60.0f}, 44.0f, MUTED, TextAlignment::MiddleLeft);
    Text& description = Label(scene, r, "Description", "", {0.0f, 0.0f}, {345.0f, 70.0f},
                              {630.0f, 110.0f}, 34.0f, MUTED, TextAlignment::MiddleLeft);
    description.wordWrap = true;
    panel.descriptionText = &description;

    GameObject& buy =
        Placed(scene, "BuyButton", r, {1.0f, 1.0f}, {-140.0f, -100.0f}, {240.0f, 140.0f});
    buy.AddComponent<Image>(ACCENT);
    panel.purchaseButton = &buy.AddComponent<Button>();
    GameObject& coin =
        Placed(scene, "Coin", buy.transform(), {0.0f, 0.5f}, {50.0f, 0.0f}, {54.0f, 54.0f});
    coin.AddComponent<Image>(GOLD, "coin");
    GameObject& price = scene.CreateObject("Price", &buy.transform());
    auto& priceRect = price.AddComponent<RectTransform>();
    priceRect.StretchToParent();
    panel.costText = &price.AddComponent<Text>("", 60.0f, Color::White());
    // Hands the price label, its coin and its rectangle to the screen's StatShop, which otherwise
    // knows nothing of this row. The purchase itself goes through the panel's own button.
    screen.priceTags.push_back({panel.costText, &coin, &priceRect, 33.0f, nullptr});
    return panel;
}

void BuildModulesScreen(Scene& scene, Transform& root, GlobalUI& ui, const ItemShops& data,
                        const UpgradeCards& cards, ItemShopScreens& out) {
    Screen screen = BuildScreen(scene, root, ui, "ModulesPanel", "MODULES");
    Transform& p = screen.panel->transform();
    out.modulesScreen = screen.shop;

    GameObject& items = Placed(scene, "Items", p, TOP, {0.0f, -1110.0f}, {1000.0f, 270.0f});
    RectTransform& frame = SelectionFrame(scene, items.transform(), MODULE_TILE);
    Shop& shop = ShopObject(scene, "ModuleShop", data.moduleShopType, data.moduleItemCost,
                            items.transform(), frame);
    out.moduleShop = &shop;
    // Centres the row on its parent: with four modules the first tile is at -300 and the others
    // follow at -100, 100 and 300.
    const float first = -0.5f * TILE_PITCH * static_cast<float>(data.modules.size() - 1);
    for (size_t i = 0; i < data.modules.size(); ++i) {
        const ModuleShopItem& module = data.modules[i];
        // May be null when the kit has no card for this kind, which is why the picture is chosen
        // with a check.
        const UpgradeData* card = cards.kit.GetUpgradeByType(module.kind);
        Tile tile =
            BuildTile(scene, items.transform(), i, first + TILE_PITCH * static_cast<float>(i),
                      MODULE_TILE, std::string(cards.TitleOf(module.kind)));
        tile.face->gameObject().AddComponent<Image>(ACCENT, card ? card->picture : "");
    }
    Hint(scene, p, shop, -440.0f);

    // The level rows are all built at the same spot in this holder, one on top of the other.
    // ChosenPanel keeps just the selected one active, so without it they would overlap.
    GameObject& levels = Placed(scene, "Upgrades", p, BOTTOM, {0.0f, 480.0f}, {960.0f, 300.0f});
    auto& chosen = levels.AddComponent<ChosenPanel>();
    chosen.shop = &shop;
    for (size_t i = 0; i < data.modules.size(); ++i) {
        const ModuleShopItem& module = data.modules[i];
        const UpgradeData* card = cards.kit.GetUpgradeByType(module.kind);
        UpgradePanelUI& panel =
            BuildUpgradeRow(scene, levels.transform(), i, card,
                            std::string(cards.TitleOf(module.kind)), *screen.shop);
        // Both lists grow in the order of the module data. AddItemShops pairs the panel at
        // position i with the cost and kind of module i, so no entry may be skipped here.
        out.upgradePanels.push_back(&panel);
        chosen.panels.emplace_back(panel.gameObject());
    }
}

void BuildSkinfill(Scene& scene, Transform& p, SkinScreen& skins, size_t count) {
    GameObject& box = Placed(scene, "SkinFill", p, BOTTOM, {0.0f, 430.0f}, {960.0f, 230.0f});
    box.AddComponent<Image>(CARD);
    // Switched off before Skinfill is added; SkinScreen turns the box on when a skin is bought.
    box.SetActive(false);
    Transform& b = box.transform();
    auto& fill = box.AddComponent<Skinfill>();
    box.AddComponent<AudioSource>();
    fill.growsound = std::make_shared<AudioClip>(AudioClip{"fill_grow", 0.15f});
    fill.winsound = std::make_shared<AudioClip>(AudioClip{"fill_win", 0.8f});
    // One entry per skin, matching the range of the index that SkinScreen stores as the level.
    // They are all the same picture, since the skins differ by colour alone.
    fill.moduleSprites.assign(count, "swatch");
    fill.skin = &Placed(scene, "Skin", b, {0.0f, 0.5f}, {115.0f, 0.0f}, {150.0f, 150.0f})
                     .AddComponent<Image>(Color::White(), "swatch");
    Label(scene, b, "Caption", "COLLECTION", {0.0f, 1.0f}, {470.0f, -55.0f}, {480.0f, 70.0f}, 48.0f,
          MUTED, TextAlignment::MiddleLeft);
    GameObject& track = Placed(scene, "Track", b, {0.0f, 0.0f}, {540.0f, 75.0f}, {620.0f, 56.0f});
    track.AddComponent<Image>(Color{0.0f, 0.0f, 0.0f, 0.45f}).cornerRadius = 28.0f;
    Image& bar = Placed(scene, "Fill", track.transform(), CENTRE, {}, {620.0f, 56.0f})
                     .AddComponent<Image>(GOLD);
    bar.cornerRadius = 28.0f;
    // Starts empty so that no progress shows before the first purchase.
    bar.fillAmount = 0.0f;
    fill.fill = &bar;
    fill.percent = &Label(scene, b, "Percent", "0%", {1.0f, 1.0f}, {-100.0f, -55.0f},
                          {160.0f, 70.0f}, 50.0f, Color::White(), TextAlignment::MiddleRight);
    // Shares the percentage's right edge and overlaps its place in the corner, so it has to start
    // hidden.
    Text& win = Label(scene, b, "Win", "ALL SKINS!", {1.0f, 1.0f}, {-150.0f, -55.0f},
                      {260.0f, 70.0f}, 50.0f, GOLD, TextAlignment::MiddleRight);
    win.gameObject().SetActive(false);
    fill.win = &win.gameObject();
    skins.progress = &fill;
}

void BuildSkinsScreen(Scene& scene, Transform& root, GlobalUI& ui, const ItemShops& data,
                      ItemShopScreens& out) {
    Screen screen = BuildScreen(scene, root, ui, "SkinsPanel", "SKINS");
    Transform& p = screen.panel->transform();
    out.skinsScreen = screen.shop;

    GameObject& items = Placed(scene, "Items", p, TOP, {0.0f, -1110.0f}, {1000.0f, 270.0f});
    RectTransform& frame = SelectionFrame(scene, items.transform(), SWATCH_TILE);
    Shop& shop = ShopObject(scene, "SkinShop", data.skinShopType, data.skinItemCost,
                            items.transform(), frame);
    out.skinShop = &shop;
    // Sits on the panel itself, so closing the screen disables it and thereby hides the progress
    // box.
    auto& skins = screen.panel->AddComponent<SkinScreen>();
    skins.shop = &shop;
    // The same centring as for the modules: six skins start at -410 and end at 410, and with half
    // a tile added the row reaches 485 to either side, inside the 1000-wide holder.
    const float first = -0.5f * SWATCH_PITCH * static_cast<float>(data.skins.size() - 1);
    for (size_t i = 0; i < data.skins.size(); ++i) {
        const SkinShopItem& skin = data.skins[i];
        // Added once per skin alongside its swatch, so that a bought index finds the right colour.
        skins.colors.push_back(skin.color);
        Tile tile = BuildTile(scene, items.transform(), i,
                              first + SWATCH_PITCH * static_cast<float>(i), SWATCH_TILE, skin.name);
        tile.face->gameObject().AddComponent<Image>(skin.color).cornerRadius = 20.0f;
        GameObject& tileObject = tile.item->gameObject();
        auto& panel = tileObject.AddComponent<SkinPanelUI>();
        panel.mainButton = tile.button;
        // Copied from the tile, so the swatch and the shop item ask about the same skin.
        panel.skinIndex = tile.item->index;
        // A light veil while the skin is neither owned nor affordable; its colour still shows.
        Image& unaffordable =
            Placed(scene, "Unaffordable", tileObject.transform(), CENTRE, {}, SWATCH_TILE)
                .AddComponent<Image>(Color{0.02f, 0.03f, 0.05f, 0.35f});
        // Not the tile's price badge, which the ShopItem holds under the same field name. The veil
        // is the tile's last child, so it covers the card, picture, name and badge.
        panel.lockImage = &unaffordable;
        skins.swatches.emplace_back(panel);
    }
    Hint(scene, p, shop, -440.0f);
    BuildSkinfill(scene, p, skins, data.skins.size());
}

}  // namespace

ItemShopScreens BuildItemShopScreens(Scene& scene, Transform& root, GlobalUI& ui,
                                     const ItemShops& shops, const UpgradeCards& cards,
                                     Button& modulesButton, Button& skinsButton) {
    ItemShopScreens out;
    BuildModulesScreen(scene, root, ui, shops, cards, out);
    BuildSkinsScreen(scene, root, ui, shops, out);
    // The menu buttons keep Refs to the screens, so a tap after a screen is gone is ignored.
    const Ref<StatShop> modules(*out.modulesScreen);
    modulesButton.onClick.Add([modules] {
        if (modules) modules->Open();
    });
    const Ref<StatShop> skins(*out.skinsScreen);
    skinsButton.onClick.Add([skins] {
        if (skins) skins->Open();
    });
    // The attention mark sits on the MODULES button and breathes while a level is affordable.
    if (GameObject* tower = ui.openTowerAnimator ? &ui.openTowerAnimator->gameObject() : nullptr) {
        // Added to the animator's own object. If there is no attention image, the mark stays unset
        // and the pulse returns early each frame.
        auto& pulse = tower->AddComponent<AttentionPulse>();
        pulse.animator = ui.openTowerAnimator;
        if (ui.attentionImage) pulse.mark = ui.attentionImage->GetComponent<RectTransform>();
    }
    return out;
}

}  // namespace dg
