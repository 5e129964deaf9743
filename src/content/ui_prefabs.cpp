#include "content/ui_prefabs.h"

#include <string>

#include "meta/stat_upgrade_panel_ui.h"
#include "platform/render/animator.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "services/game_config.h"
#include "stage/flash_ui.h"
#include "stage/global_ui.h"
#include "stage/level_panel_ui.h"
#include "stage/lose_statistics_panel.h"
#include "stage/pause_menu_ui.h"
#include "stage/stage_manager.h"

namespace dg {

namespace {

// --- look ---------------------------------------------------------------------------------
constexpr Color kBacking{0.04f, 0.06f, 0.09f, 0.72f};  // translucent dark behind every panel
constexpr Color kDim{0.0f, 0.0f, 0.0f, 0.55f};         // over the sea while a panel is open
constexpr Color kCard{0.1f, 0.16f, 0.26f, 0.94f};
constexpr Color kAccent{0.18f, 0.72f, 0.62f, 1.0f};  // the main action of a screen
constexpr Color kQuiet{0.2f, 0.26f, 0.36f, 0.95f};   // secondary buttons
constexpr Color kGold{1.0f, 0.82f, 0.25f, 1.0f};
constexpr Color kMuted{0.72f, 0.78f, 0.86f, 1.0f};

constexpr float kTitleSize = 110.0f;
constexpr float kButtonTextSize = 72.0f;
constexpr float kTextSize = 54.0f;
constexpr Vector2 kButtonSize{640.0f, 170.0f};  // well above the 120 px a thumb needs

const Vector2 kCentre{0.5f, 0.5f};
const Vector2 kTop{0.5f, 1.0f};

// --- building blocks ----------------------------------------------------------------------
GameObject& Node(Scene& scene, const char* name, Transform& parent) {
    return scene.CreateObject(name, &parent);
}

GameObject& Placed(Scene& scene, const char* name, Transform& parent, Vector2 anchor,
                   Vector2 position, Vector2 size, Vector2 pivot = {0.5f, 0.5f}) {
    GameObject& go = Node(scene, name, parent);
    go.AddComponent<RectTransform>(anchor, position, size, pivot);
    return go;
}

Image& Backing(Scene& scene, Transform& parent, Color color = kBacking) {
    GameObject& go = Node(scene, "Backing", parent);
    return go.AddComponent<Image>(color);
}

// A full-screen tap catcher: panels drawn over the game keep their touches from steering the
// craft or pressing what lies underneath (images alone let the pointer through).
void Blocker(Scene& scene, Transform& parent) {
    GameObject& go = Node(scene, "Blocker", parent);
    go.AddComponent<Image>(Color::clear()).cornerRadius = 0.0f;
    go.AddComponent<Button>();
}

Text& Label(Scene& scene, Transform& parent, const char* name, std::string text, Vector2 anchor,
            Vector2 position, Vector2 size, float fontSize = kTextSize,
            Color color = Color::white(), TextAlignment alignment = TextAlignment::MiddleCenter) {
    GameObject& go = Placed(scene, name, parent, anchor, position, size);
    return go.AddComponent<Text>(std::move(text), fontSize, color, alignment);
}

// A rounded button with a centred label child.
Button& MakeButton(Scene& scene, Transform& parent, const char* name, std::string label,
                   Vector2 anchor, Vector2 position, Vector2 size = kButtonSize,
                   Color color = kAccent, float fontSize = kButtonTextSize) {
    GameObject& go = Placed(scene, name, parent, anchor, position, size);
    go.AddComponent<Image>(color);
    Button& button = go.AddComponent<Button>();
    Node(scene, "Label", go.transform())
        .AddComponent<Text>(std::move(label), fontSize, Color::white());
    return button;
}

// A full-screen panel that starts hidden: the dim over the game and the tap catcher.
GameObject& Overlay(Scene& scene, Transform& parent, const char* name) {
    GameObject& go = Node(scene, name, parent);
    go.SetActive(false);
    Backing(scene, go.transform(), kDim).cornerRadius = 0.0f;
    Blocker(scene, go.transform());
    return go;
}

StageManager* FindStage(Scene& scene) {
    return scene.FindObjectOfType<StageManager>();
}

void OnTapStage(Button& button, Scene& scene, void (StageManager::*action)()) {
    Scene* s = &scene;
    button.onClick.Add([s, action] {
        if (StageManager* stage = FindStage(*s)) (stage->*action)();
    });
}

// --- panels -------------------------------------------------------------------------------
// `shopButton`, when given, receives the menu's UPGRADES button.
void BuildMenu(Scene& scene, Transform& root, GlobalUI& ui, Button** shopButton) {
    GameObject& menu = Node(scene, "MenuPanel", root);
    ui.MenuPanel = &menu;
    Transform& m = menu.transform();
    Label(scene, m, "Title", "DRIFTGRID", {0.5f, 0.74f}, {}, {1000.0f, 180.0f}, 150.0f);
    Label(scene, m, "Tagline", "Gather modules. Outlast the waves.", {0.5f, 0.74f}, {0.0f, -130.0f},
          {1000.0f, 70.0f}, 46.0f, kMuted);

    // START keeps its place at the bottom, the thumb's spot; the shop sits above it, quieter.
    const bool shop = shopButton != nullptr;
    GameObject& box = Placed(scene, "Box", m, {0.5f, 0.0f}, {0.0f, 150.0f},
                             {920.0f, shop ? 620.0f : 470.0f}, {0.5f, 0.0f});
    Backing(scene, box.transform());
    ui.BestTimeText = &Label(scene, box.transform(), "BestTime", "BEST TIME - 00:00", kTop,
                             {0.0f, -85.0f}, {880.0f, 90.0f}, 60.0f);
    OnTapStage(MakeButton(scene, box.transform(), "StartButton", "START", {0.5f, 0.0f},
                          {0.0f, 150.0f}, {660.0f, 190.0f}, kAccent, 88.0f),
               scene, &StageManager::StartStage);
    if (shop) {
        *shopButton = &MakeButton(scene, box.transform(), "UpgradesButton", "UPGRADES",
                                  {0.5f, 0.0f}, {0.0f, 345.0f}, {660.0f, 140.0f}, kQuiet, 64.0f);
    }

    // Where the start-module upgrades draw attention when the player can afford one.
    GameObject& tower =
        Placed(scene, "OpenTower", m, {1.0f, 0.0f}, {-110.0f, 700.0f}, {120.0f, 120.0f});
    ui.OpenTowerAnimator = &tower.AddComponent<Animator>();
    GameObject& attention =
        Placed(scene, "Attention", tower.transform(), {1.0f, 1.0f}, {}, {48.0f, 48.0f});
    ui.AttentionImage = &attention.AddComponent<Image>(Color{0.95f, 0.25f, 0.2f, 1.0f}, "circle");
    attention.SetActive(false);
}

void BuildHud(Scene& scene, Transform& root, GlobalUI& ui, PauseMenuUI& pause) {
    GameObject& control = Node(scene, "ControlPanel", root);
    ui.ControlPanel = &control;

    GameObject& hud = Node(scene, "GamePanel", root);
    ui.GamePanel = &hud;
    Transform& h = hud.transform();

    // The level bar across the top, the level number in its badge, the run clock under it.
    GameObject& level =
        Placed(scene, "LevelPanel", h, kTop, {0.0f, -30.0f}, {1030.0f, 210.0f}, {0.5f, 1.0f});
    Backing(scene, level.transform());
    LevelPanelUI& panel = level.AddComponent<LevelPanelUI>();
    GameObject& bar = Placed(scene, "ExperienceBar", level.transform(), kTop, {70.0f, -40.0f},
                             {820.0f, 50.0f}, {0.5f, 1.0f});
    panel._slider = &bar.AddComponent<Slider>();
    GameObject& badge = Placed(scene, "LevelBadge", level.transform(), {0.0f, 1.0f},
                               {95.0f, -65.0f}, {130.0f, 130.0f});
    badge.AddComponent<Image>(kAccent, "circle");
    panel._levelText =
        &Node(scene, "Level", badge.transform()).AddComponent<Text>("1", 66.0f, Color::white());
    ui.TimerText = &Label(scene, level.transform(), "Timer", "00:00", kTop, {70.0f, -135.0f},
                          {400.0f, 70.0f}, 58.0f);
    ui.DestroyedBots = &Label(scene, level.transform(), "DestroyedBots", "0", {1.0f, 0.0f},
                              {-60.0f, 40.0f}, {100.0f, 50.0f}, 36.0f, kMuted);
    ui.DestroyedBots->gameObject().SetActive(false);  // no counter moves in this game
    ui.LevelPanelUI = &panel;
    level.SetActive(false);  // shown when the run starts

    GameObject& boss =
        Placed(scene, "BossBar", h, kTop, {0.0f, -270.0f}, {760.0f, 40.0f}, {0.5f, 1.0f});
    Slider& bossSlider = boss.AddComponent<Slider>();
    bossSlider.fillColor = Color{0.9f, 0.25f, 0.3f, 1.0f};
    ui.BossPanelSlider = &bossSlider;
    boss.SetActive(false);

    // Coins at the corner, under the level bar.
    GameObject& coins =
        Placed(scene, "Coins", h, {1.0f, 1.0f}, {-25.0f, -260.0f}, {310.0f, 110.0f}, {1.0f, 1.0f});
    Backing(scene, coins.transform());
    Placed(scene, "CoinIcon", coins.transform(), {0.0f, 0.5f}, {60.0f, 0.0f}, {72.0f, 72.0f})
        .AddComponent<Image>(kGold, "coin");
    ui.MoneyText = &Label(scene, coins.transform(), "Money", "0", {1.0f, 0.5f}, {-125.0f, 0.0f},
                          {200.0f, 90.0f}, 58.0f, Color::white(), TextAlignment::MiddleRight);

    Button& pauseButton = MakeButton(scene, h, "PauseButton", "II", {0.0f, 1.0f}, {95.0f, -325.0f},
                                     {130.0f, 130.0f}, kQuiet, 60.0f);
    const Ref<PauseMenuUI> menu(pause);
    pauseButton.onClick.Add([menu] {
        if (menu) menu->Open();
    });
}

void BuildCardSlot(Scene& scene, Transform& cards, int index, float x) {
    const std::string name = "Card" + std::to_string(index);
    GameObject& card = Placed(scene, name.c_str(), cards, kCentre, {x, 0.0f}, {290.0f, 580.0f});
    card.AddComponent<Image>(kCard);
    card.AddComponent<Button>();
    Transform& c = card.transform();
    Placed(scene, "Picture", c, kTop, {0.0f, -40.0f}, {190.0f, 190.0f}, {0.5f, 1.0f})
        .AddComponent<Image>(kAccent, "star");
    Label(scene, c, "Name", "", kTop, {0.0f, -290.0f}, {270.0f, 70.0f}, 44.0f).wordWrap = true;
    Label(scene, c, "Description", "", kTop, {0.0f, -400.0f}, {270.0f, 150.0f}, 32.0f, kMuted)
        .wordWrap = true;
    GameObject& tag = Placed(scene, "UpgradeTag", c, {0.5f, 0.0f}, {0.0f, 50.0f}, {220.0f, 64.0f});
    tag.AddComponent<Image>(kGold);
    Node(scene, "Label", tag.transform())
        .AddComponent<Text>("UPGRADE", 36.0f, Color{0.1f, 0.08f, 0.02f, 1.0f});
    tag.SetActive(false);
}

void BuildUpgradePanel(Scene& scene, Transform& root, GlobalUI& ui) {
    GameObject& panel = Overlay(scene, root, "UpgradePanel");
    ui.UpgradePanel = &panel;
    Label(scene, panel.transform(), "Title", "LEVEL UP!", {0.5f, 0.8f}, {}, {1000.0f, 150.0f},
          kTitleSize, kGold);
    Label(scene, panel.transform(), "Hint", "Choose an upgrade", {0.5f, 0.8f}, {0.0f, -110.0f},
          {1000.0f, 70.0f}, 48.0f, kMuted);
    GameObject& cards =
        Placed(scene, "Cards", panel.transform(), kCentre, {0.0f, -40.0f}, {1000.0f, 600.0f});
    constexpr int kSlots = 3;
    const std::vector<float> xs = GlobalUI::CardPositions(kSlots, kSlots);
    for (int i = 0; i < kSlots; ++i)
        BuildCardSlot(scene, cards.transform(), i, xs[static_cast<size_t>(i)]);
}

// One "NAME      value" row of the statistics.
Text& StatisticsRow(Scene& scene, Transform& box, const char* name, const char* title, float y) {
    Label(scene, box, name, title, kTop, {-170.0f, y}, {420.0f, 90.0f}, 56.0f, kMuted,
          TextAlignment::MiddleLeft);
    const std::string value = std::string(name) + "Value";
    return Label(scene, box, value.c_str(), "", kTop, {170.0f, y}, {420.0f, 90.0f}, 64.0f,
                 Color::white(), TextAlignment::MiddleRight);
}

void BuildGameOver(Scene& scene, Transform& root, GlobalUI& ui) {
    GameObject& panel = Overlay(scene, root, "GameOverPanel");
    ui.GameOverPanel = &panel;
    Transform& p = panel.transform();
    Label(scene, p, "Title", "GAME OVER", {0.5f, 0.76f}, {}, {1000.0f, 160.0f}, 130.0f);

    GameObject& box = Placed(scene, "Statistics", p, kCentre, {0.0f, 60.0f}, {900.0f, 420.0f});
    Backing(scene, box.transform());
    LoseStatisticsPanel& statistics = box.AddComponent<LoseStatisticsPanel>();
    statistics._timeText = &StatisticsRow(scene, box.transform(), "Time", "TIME", -90.0f);
    statistics._coinsText = &StatisticsRow(scene, box.transform(), "Coins", "COINS", -210.0f);
    statistics._killsText = &StatisticsRow(scene, box.transform(), "Kills", "KILLS", -330.0f);
    ui.LoseStatisticsPanel = &statistics;

    OnTapStage(MakeButton(scene, p, "ReloadButton", "PLAY AGAIN", {0.5f, 0.0f}, {0.0f, 420.0f}),
               scene, &StageManager::ReloadScene);
}

void BuildCompleteStage(Scene& scene, Transform& root, GlobalUI& ui) {
    GameObject& panel = Overlay(scene, root, "CompleteStagePanel");
    ui.CompleteStagePanel = &panel;
    Transform& p = panel.transform();
    Label(scene, p, "Title", "STAGE COMPLETE", {0.5f, 0.7f}, {}, {1050.0f, 160.0f}, 104.0f, kGold);
    ui.GotMoneyText =
        &Label(scene, p, "GotMoney", "", kCentre, {0.0f, 80.0f}, {900.0f, 90.0f}, 64.0f);
    OnTapStage(MakeButton(scene, p, "ReloadButton", "NEXT RUN", {0.5f, 0.0f}, {0.0f, 420.0f}),
               scene, &StageManager::ReloadScene);
}

void BuildPauseMenu(Scene& scene, Transform& root, GlobalUI& ui, PauseMenuUI& pause) {
    GameObject& panel = Overlay(scene, root, "PauseMenu");
    pause.Panel = &panel;
    GameObject& box = Placed(scene, "Box", panel.transform(), kCentre, {}, {860.0f, 820.0f});
    Backing(scene, box.transform());
    Transform& b = box.transform();
    Label(scene, b, "Title", "PAUSED", kTop, {0.0f, -100.0f}, {800.0f, 140.0f}, kTitleSize);

    const Ref<PauseMenuUI> menu(pause);
    MakeButton(scene, b, "ResumeButton", "RESUME", kTop, {0.0f, -280.0f}).onClick.Add([menu] {
        if (menu) menu->Resume();
    });

    // The switch draws at the right end of its box; its name sits at the left.
    GameObject& row = Placed(scene, "Vibration", b, kTop, {0.0f, -460.0f}, {640.0f, 130.0f});
    Toggle& toggle = row.AddComponent<Toggle>();
    toggle.SetIsOnWithoutNotify(true);
    toggle.onValueChanged.Add([](bool on) { GameConfig::SetVibration(on); });
    Label(scene, row.transform(), "Label", "VIBRATION", {0.0f, 0.5f}, {200.0f, 0.0f},
          {400.0f, 110.0f}, 60.0f, Color::white(), TextAlignment::MiddleLeft);
    ui.VibrationToggle = &toggle;

    MakeButton(scene, b, "QuitButton", "QUIT", kTop, {0.0f, -640.0f}, kButtonSize, kQuiet)
        .onClick.Add([menu] {
            if (menu) menu->Quit();
        });
}

// --- the stat shop ------------------------------------------------------------------------
constexpr float kRowHeight = 190.0f;
constexpr float kRowPitch = 212.0f;
constexpr float kPriceCoin = 54.0f;

Color StatColor(ShopStat stat) {
    switch (stat) {
        case ShopStat::Damage:
            return {1.0f, 0.5f, 0.36f, 1.0f};
        case ShopStat::Health:
            return {0.4f, 0.88f, 0.5f, 1.0f};
        case ShopStat::Income:
            return kGold;
    }
    return kAccent;
}

// One stat's row: its icon, name and level on the left, the current and next multiplier, and
// the buy button with the price. `y` is the row's centre above the bottom of the list.
StatUpgradePanelUI& BuildStatRow(Scene& scene, Transform& rows, int index, float y,
                                 const StatShopRow& data, StatShop& shop) {
    const std::string name = "Row" + std::to_string(index);
    GameObject& row =
        Placed(scene, name.c_str(), rows, {0.5f, 0.0f}, {0.0f, y}, {960.0f, kRowHeight});
    row.AddComponent<Image>(kCard);
    Transform& r = row.transform();
    auto& panel = row.AddComponent<StatUpgradePanelUI>();

    GameObject& plate = Placed(scene, "Plate", r, {0.0f, 0.5f}, {100.0f, 0.0f}, {140.0f, 140.0f});
    plate.AddComponent<Image>(kQuiet, "circle");
    Placed(scene, "Icon", plate.transform(), kCentre, {}, {96.0f, 96.0f})
        .AddComponent<Image>(StatColor(data.stat), data.picture);

    panel.NameText = &Label(scene, r, "Name", data.name, {0.0f, 1.0f}, {350.0f, -55.0f},
                            {330.0f, 80.0f}, 60.0f, Color::white(), TextAlignment::MiddleLeft);
    panel.LevelText = &Label(scene, r, "Level", "", {0.0f, 0.0f}, {290.0f, 52.0f}, {210.0f, 60.0f},
                             44.0f, kMuted, TextAlignment::MiddleLeft);
    panel.CurrentMultiplierText =
        &Label(scene, r, "Current", "", {0.0f, 0.0f}, {430.0f, 52.0f}, {140.0f, 60.0f}, 50.0f,
               Color::white(), TextAlignment::MiddleRight);
    panel.NextMultiplierText = &Label(scene, r, "Next", "", {0.0f, 0.0f}, {580.0f, 52.0f},
                                      {150.0f, 60.0f}, 50.0f, kAccent, TextAlignment::MiddleLeft);

    GameObject& buy =
        Placed(scene, "BuyButton", r, {1.0f, 0.5f}, {-140.0f, 0.0f}, {240.0f, 140.0f});
    buy.AddComponent<Image>(kAccent);
    panel.PurchaseButton = &buy.AddComponent<Button>();
    GameObject& coin = Placed(scene, "Coin", buy.transform(), {0.0f, 0.5f}, {50.0f, 0.0f},
                              {kPriceCoin, kPriceCoin});
    coin.AddComponent<Image>(kGold, "coin");
    GameObject& price = Node(scene, "Price", buy.transform());
    auto& priceRect = price.AddComponent<RectTransform>();
    priceRect.StretchToParent();
    panel.CostText = &price.AddComponent<Text>("", 60.0f, Color::white());
    shop.priceTags.push_back({panel.CostText, &coin, &priceRect, kPriceCoin * 0.5f + 6.0f,
                              &panel.NextMultiplierText->gameObject()});
    return panel;
}

// The shop between runs, over the craft in the camera's shop view: the title and the balance
// at the top, the rows above BACK at the bottom, the middle left to the craft.
StatShop& BuildStatShop(Scene& scene, Transform& root, GlobalUI& ui,
                        const std::vector<StatShopRow>& rows,
                        std::vector<StatUpgradePanelUI*>& panels) {
    GameObject& panel = Node(scene, "ShopPanel", root);
    panel.SetActive(false);
    // Lighter than the other panels' dim: the craft is what the upgrades are for.
    Backing(scene, panel.transform(), Color{0.0f, 0.0f, 0.0f, 0.3f}).cornerRadius = 0.0f;
    Blocker(scene, panel.transform());
    Transform& p = panel.transform();
    auto& shop = panel.AddComponent<StatShop>();
    shop.ShopPanel = &panel;
    shop.MenuPanel = ui.MenuPanel;
    shop.HudPanel = ui.GamePanel;

    Label(scene, p, "Title", "UPGRADES", kTop, {0.0f, -190.0f}, {1000.0f, 150.0f}, kTitleSize);
    GameObject& balance = Placed(scene, "Balance", p, kTop, {0.0f, -330.0f}, {380.0f, 110.0f});
    Backing(scene, balance.transform());
    Placed(scene, "CoinIcon", balance.transform(), {0.0f, 0.5f}, {60.0f, 0.0f}, {72.0f, 72.0f})
        .AddComponent<Image>(kGold, "coin");
    shop.BalanceText =
        &Label(scene, balance.transform(), "Money", "0", {1.0f, 0.5f}, {-140.0f, 0.0f},
               {240.0f, 90.0f}, 62.0f, Color::white(), TextAlignment::MiddleRight);

    GameObject& list = Placed(scene, "Rows", p, {0.5f, 0.0f}, {0.0f, 300.0f},
                              {960.0f, kRowPitch * static_cast<float>(rows.size())}, {0.5f, 0.0f});
    for (size_t i = 0; i < rows.size(); ++i) {
        const float y = kRowPitch * (static_cast<float>(rows.size() - i) - 0.5f);
        panels.push_back(
            &BuildStatRow(scene, list.transform(), static_cast<int>(i), y, rows[i], shop));
    }

    const Ref<StatShop> self(shop);
    MakeButton(scene, p, "BackButton", "BACK", {0.5f, 0.0f}, {0.0f, 175.0f}, kButtonSize, kQuiet)
        .onClick.Add([self] {
            if (self) self->Back();
        });
    return shop;
}

void BuildScreenCovers(Scene& scene, Transform& root, GlobalUI& ui) {
    GameObject& flash = Node(scene, "FlashPanel", root);
    Image& flashImage = flash.AddComponent<Image>(Color::white());
    flashImage.cornerRadius = 0.0f;
    flash.AddComponent<FlashUI>()._image = &flashImage;
    flash.SetActive(false);
    ui.FlashPanel = &flash;

    GameObject& loading = Node(scene, "LoadingPanel", root);
    loading.AddComponent<Image>(Color{1.0f, 1.0f, 1.0f, 0.0f}).cornerRadius = 0.0f;
    loading.SetActive(false);
    ui.LoadingPanel = &loading;
}

}  // namespace

Interface BuildInterface(Scene& scene, const std::vector<StatShopRow>& shopRows) {
    scene.BeginBuild();
    GameObject& root = scene.CreateObject("Interface");
    root.AddComponent<Canvas>();
    GlobalUI& ui = root.AddComponent<GlobalUI>();
    PauseMenuUI& pause = root.AddComponent<PauseMenuUI>();
    Transform& r = root.transform();

    // Back to front: later siblings draw over earlier ones.
    BuildHud(scene, r, ui, pause);
    Button* shopButton = nullptr;
    BuildMenu(scene, r, ui, shopRows.empty() ? nullptr : &shopButton);
    std::vector<StatUpgradePanelUI*> statPanels;
    StatShop* shop = nullptr;
    if (!shopRows.empty()) {
        shop = &BuildStatShop(scene, r, ui, shopRows, statPanels);
        const Ref<StatShop> opens(*shop);
        shopButton->onClick.Add([opens] {
            if (opens) opens->Open();
        });
    }
    BuildUpgradePanel(scene, r, ui);
    BuildCompleteStage(scene, r, ui);
    BuildGameOver(scene, r, ui);
    BuildPauseMenu(scene, r, ui, pause);
    BuildScreenCovers(scene, r, ui);

    StageManager& stage = scene.CreateObject("StageManager").AddComponent<StageManager>();
    scene.EndBuild();
    return {ui, stage, pause, shop, std::move(statPanels)};
}

}  // namespace dg
