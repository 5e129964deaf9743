/*
 * Builds the game's whole interface as one tree under a Canvas: HUD, menu, shops, upgrade, result,
 * pause and settings panels, and the screen covers. BuildInterface runs the panel builders from
 * back to front, and each stores pointers to its objects in the shared GlobalUI, PauseMenuUI,
 * StatShop or SettingsMenuUI component. Later builders read some of those pointers, so the order
 * matters for wiring as well as for drawing: the stat shop copies the menu and HUD panels from
 * GlobalUI. Button handlers find or test their target at the moment of the press, because several
 * targets are created after the buttons.
 */
#include "content/ui_prefabs.h"

#include <string>
#include <utility>
#include <vector>

#include "content/ui_palette.h"
#include "interface/flash_ui.h"
#include "interface/global_ui.h"
#include "interface/level_panel_ui.h"
#include "interface/lose_statistics_panel.h"
#include "interface/pause_menu_ui.h"
#include "interface/settings_menu_ui.h"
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
#include "stage/stage_manager.h"

namespace dg {

namespace {

// --- look ---------------------------------------------------------------------------------
using namespace ui_palette;

constexpr float TITLE_SIZE = 110.0f;
constexpr float BUTTON_TEXT_SIZE = 72.0f;
constexpr float TEXT_SIZE = 54.0f;
constexpr Vector2 BUTTON_SIZE{640.0f, 170.0f};  // well above the 120 px a thumb needs

// --- building blocks ----------------------------------------------------------------------
GameObject& Node(Scene& scene, const char* name, Transform& parent) {
    return scene.CreateObject(name, &parent);
}

// The anchor is a fraction of the parent, with {0, 0} at its bottom left and {1, 1} at its top
// right, and the position is the offset of the pivot from that point, y up. So a child 90 high
// anchored at TOP with y = -85 and the default centre pivot covers 40 to 130 below the parent's
// top. Offsets from TOP are therefore negative, and those from the bottom positive.
GameObject& Placed(Scene& scene, const char* name, Transform& parent, Vector2 anchor,
                   Vector2 position, Vector2 size, Vector2 pivot = {0.5f, 0.5f}) {
    GameObject& go = Node(scene, name, parent);
    go.AddComponent<RectTransform>(anchor, position, size, pivot);
    return go;
}

// Takes no rectangle, unlike Placed. Call it before adding the panel's other children, since later
// siblings draw over earlier ones and the backing would otherwise cover them.
Image& Backing(Scene& scene, Transform& parent, Color color = BACKING) {
    GameObject& go = Node(scene, "Backing", parent);
    return go.AddComponent<Image>(color);
}

// A full-screen tap catcher: panels drawn over the game keep their touches from steering the
// craft or pressing what lies underneath (images alone let the pointer through).
void Blocker(Scene& scene, Transform& parent) {
    GameObject& go = Node(scene, "Blocker", parent);
    go.AddComponent<Image>(Color::Clear()).cornerRadius = 0.0f;
    // The button has no handler, so a press on it is taken and does nothing. The catcher has to be
    // built before a panel's own buttons, or it would lie over them and take their presses too.
    go.AddComponent<Button>();
}

Text& Label(Scene& scene, Transform& parent, const char* name, std::string text, Vector2 anchor,
            Vector2 position, Vector2 size, float fontSize = TEXT_SIZE,
            Color color = Color::White(), TextAlignment alignment = TextAlignment::MiddleCenter) {
    GameObject& go = Placed(scene, name, parent, anchor, position, size);
    return go.AddComponent<Text>(std::move(text), fontSize, color, alignment);
}

// A rounded button with a centred label child.
Button& MakeButton(Scene& scene, Transform& parent, const char* name, std::string label,
                   Vector2 anchor, Vector2 position, Vector2 size = BUTTON_SIZE,
                   Color color = ACCENT, float fontSize = BUTTON_TEXT_SIZE) {
    GameObject& go = Placed(scene, name, parent, anchor, position, size);
    go.AddComponent<Image>(color);
    Button& button = go.AddComponent<Button>();
    // The menu looks this child up by the name "Label" to reach the daily button's text, so the
    // name must not change here alone.
    Node(scene, "Label", go.transform())
        .AddComponent<Text>(std::move(label), fontSize, Color::White());
    return button;
}

// A full-screen panel that starts hidden: the dim over the game and the tap catcher.
GameObject& Overlay(Scene& scene, Transform& parent, const char* name) {
    GameObject& go = Node(scene, name, parent);
    // The panel is hidden but its children are built as usual, so callers can go on filling it and
    // keep pointers into it.
    go.SetActive(false);
    // Square corners, because rounded ones would leave the game undimmed at the corners of the
    // screen.
    Backing(scene, go.transform(), DIM).cornerRadius = 0.0f;
    Blocker(scene, go.transform());
    return go;
}

// Null when the scene holds no stage manager, so callers test the result.
StageManager* FindStage(Scene& scene) {
    return scene.FindObjectOfType<StageManager>();
}

// The stage manager is looked up on each press rather than now, because BuildInterface creates it
// last, after the buttons that call it. Without one, the press does nothing. The handler keeps a
// plain pointer to the scene, so the scene has to outlive the button.
void OnTapStage(Button& button, Scene& scene, void (StageManager::*action)()) {
    Scene* s = &scene;
    button.onClick.Add([s, action] {
        if (StageManager* stage = FindStage(*s)) (stage->*action)();
    });
}

// Searches at press time for the same reason as OnTapStage: the menu is built before
// BuildInterface adds the settings component.
void OnTapSettings(Button& button, Scene& scene) {
    Scene* s = &scene;
    button.onClick.Add([s] {
        if (SettingsMenuUI* settings = s->FindObjectOfType<SettingsMenuUI>()) settings->Open();
    });
}

// --- panels -------------------------------------------------------------------------------
// The menu's shop entries, each made only when asked for.
struct MenuShopButtons {
    Button* upgrades = nullptr;
    Button* modules = nullptr;
    Button* skins = nullptr;
};

// Fills the pointers in `buttons` for the entries asked for and leaves the others null.
// BuildInterface relies on this: it attaches the shops' handlers under the same conditions it
// passes in here. The stat shop later reads ui.menuPanel, so the menu must come first.
void BuildMenu(Scene& scene, Transform& root, GlobalUI& ui, bool statShop, bool itemShops,
               MenuShopButtons& buttons) {
    GameObject& menu = Node(scene, "MenuPanel", root);
    ui.menuPanel = &menu;
    Transform& m = menu.transform();
    // The title and the tagline share one anchor, so they stay together at any screen height. The
    // title reaches 90 below the anchor and the tagline starts 95 below it.
    Label(scene, m, "Title", "DRIFTGRID", {0.5f, 0.74f}, {}, {1000.0f, 180.0f}, 150.0f);
    Label(scene, m, "Tagline", "Gather modules. Outlast the waves.", {0.5f, 0.74f}, {0.0f, -130.0f},
          {1000.0f, 70.0f}, 46.0f, MUTED);

    // START keeps its place at the bottom, the thumb's spot; the shops sit above it in a row,
    // quieter.
    const bool shop = statShop || itemShops;
    // The extra 150 of height makes room for the shop row. Measured from the box's bottom, START
    // covers 55 to 245 and the row 275 to 415. The best time hangs from the top, so it covers 490
    // to 580 in the tall box and 340 to 430 in the short one, where there is no row.
    GameObject& box = Placed(scene, "Box", m, {0.5f, 0.0f}, {0.0f, 150.0f},
                             {920.0f, shop ? 620.0f : 470.0f}, {0.5f, 0.0f});
    Backing(scene, box.transform());
    ui.bestTimeText = &Label(scene, box.transform(), "BestTime", "BEST TIME - 00:00", TOP,
                             {0.0f, -85.0f}, {880.0f, 90.0f}, 60.0f);
    OnTapStage(MakeButton(scene, box.transform(), "StartButton", "START", {0.5f, 0.0f},
                          {0.0f, 150.0f}, {660.0f, 190.0f}, ACCENT, 88.0f),
               scene, &StageManager::StartStage);
    // Each entry carries the address of a field in `buttons`, so the one loop below can make the
    // button and store it where the caller will look for it.
    struct Entry {
        const char* label;
        const char* name;
        Button** button;
    };
    std::vector<Entry> entries;
    if (statShop) entries.push_back({"UPGRADES", "UpgradesButton", &buttons.upgrades});
    if (itemShops) {
        entries.push_back({"MODULES", "ModulesButton", &buttons.modules});
        entries.push_back({"SKINS", "SkinsButton", &buttons.skins});
    }
    const float gap = 20.0f;
    const float n = static_cast<float>(entries.size());
    // Two or three buttons share a row 880 wide with gaps of 20: two are (880 - 20) / 2 = 430
    // wide, three are (880 - 40) / 3 = 280. A single one takes START's width of 660 instead. With
    // no entries the loop does not run and the width goes unused.
    const float width = entries.size() == 1 ? 660.0f : (880.0f - gap * (n - 1.0f)) / n;
    const float font = entries.size() == 1 ? 64.0f : 50.0f;
    for (size_t i = 0; i < entries.size(); ++i) {
        // Centres the row on the box. For three buttons x is -300, 0 and 300, for two it is -225
        // and 225, and a single one sits at 0.
        const float x = (static_cast<float>(i) - (n - 1.0f) * 0.5f) * (width + gap);
        *entries[i].button = &MakeButton(scene, box.transform(), entries[i].name, entries[i].label,
                                         {0.5f, 0.0f}, {x, 345.0f}, {width, 140.0f}, QUIET, font);
    }
    // The day's run in the top-left corner, facing SETTINGS: the box's row is the shops'.
    Button& daily = MakeButton(scene, m, "DailyButton", "DAILY RUN", {0.0f, 1.0f}, {40.0f, -40.0f},
                               {380.0f, 130.0f}, QUIET, 56.0f);
    // MakeButton places by the centre, which would put the left edge at 40 - 190 = -150, off the
    // screen. With the pivot in the button's top-left corner, the offset becomes a margin of 40
    // from both edges.
    daily.GetComponent<RectTransform>()->pivot = {0.0f, 1.0f};
    OnTapStage(daily, scene, &StageManager::ToggleDaily);
    ui.dailyButton = &daily;
    // Neither lookup is tested for null: this depends on MakeButton giving the button a child
    // named "Label" with a Text on it.
    ui.dailyButtonText = daily.transform().Find("Label")->gameObject().GetComponent<Text>();

    // Settings in the corner, away from the box of the run and the shops.
    Button& settings = MakeButton(scene, m, "SettingsButton", "SETTINGS", {1.0f, 1.0f},
                                  {-40.0f, -40.0f}, {380.0f, 130.0f}, QUIET, 56.0f);
    // The mirror image of the daily button: the pivot in the top-right corner turns the offset of
    // -40 into a margin from the right and top edges.
    settings.GetComponent<RectTransform>()->pivot = {1.0f, 1.0f};
    OnTapSettings(settings, scene);

    // Where the start-module upgrades draw attention when the player can afford one: the
    // corner of the MODULES button when there is one.
    Transform& towerParent = buttons.modules ? buttons.modules->transform() : m;
    const Vector2 towerAnchor = buttons.modules ? Vector2{1.0f, 1.0f} : Vector2{1.0f, 0.0f};
    const Vector2 towerAt = buttons.modules ? Vector2{-14.0f, -14.0f} : Vector2{-110.0f, 700.0f};
    GameObject& tower =
        Placed(scene, "OpenTower", towerParent, towerAnchor, towerAt, {48.0f, 48.0f});
    ui.openTowerAnimator = &tower.AddComponent<Animator>();
    GameObject& attention =
        Placed(scene, "Attention", tower.transform(), CENTRE, {}, {48.0f, 48.0f});
    ui.attentionImage = &attention.AddComponent<Image>(Color{0.95f, 0.25f, 0.2f, 1.0f}, "circle");
    // Only the picture is hidden. Its parent, which carries the animator, stays active.
    attention.SetActive(false);
}

// Sets ui.gamePanel, which the stat shop reads later, and gives the pause menu its button. The
// level bar, boss bar and coins start hidden, while the pause button does not.
void BuildHud(Scene& scene, Transform& root, GlobalUI& ui, PauseMenuUI& pause) {
    GameObject& control = Node(scene, "ControlPanel", root);
    ui.controlPanel = &control;

    GameObject& hud = Node(scene, "GamePanel", root);
    ui.gamePanel = &hud;
    Transform& h = hud.transform();

    // The level bar across the top, the level number in its badge, the run clock under it.
    GameObject& level =
        Placed(scene, "LevelPanel", h, TOP, {0.0f, -30.0f}, {1030.0f, 210.0f}, {0.5f, 1.0f});
    Backing(scene, level.transform());
    LevelPanelUI& panel = level.AddComponent<LevelPanelUI>();
    // Shifted 70 to the right to clear the badge: inside the 1030 wide panel the badge covers 30
    // to 160 from the left and the bar 175 to 995. The timer below uses the same shift, so it
    // stays centred under the bar.
    GameObject& bar = Placed(scene, "ExperienceBar", level.transform(), TOP, {70.0f, -40.0f},
                             {820.0f, 50.0f}, {0.5f, 1.0f});
    panel.slider = &bar.AddComponent<Slider>();
    GameObject& badge = Placed(scene, "LevelBadge", level.transform(), {0.0f, 1.0f},
                               {95.0f, -65.0f}, {130.0f, 130.0f});
    badge.AddComponent<Image>(ACCENT, "circle");
    panel.levelText =
        &Node(scene, "Level", badge.transform()).AddComponent<Text>("1", 66.0f, Color::White());
    ui.timerText = &Label(scene, level.transform(), "Timer", "00:00", TOP, {70.0f, -135.0f},
                          {400.0f, 70.0f}, 58.0f);
    ui.destroyedBots = &Label(scene, level.transform(), "DestroyedBots", "0", {1.0f, 0.0f},
                              {-60.0f, 40.0f}, {100.0f, 50.0f}, 36.0f, MUTED);
    ui.destroyedBots->gameObject().SetActive(false);  // no counter moves in this game
    ui.levelPanelUi = &panel;
    level.SetActive(false);  // shown when the run starts

    // The boss's name and health bar, centred under the row the pause button and the coins
    // share (which ends 390 below the top), so that neither is covered.
    GameObject& boss =
        Placed(scene, "BossBar", h, TOP, {0.0f, -480.0f}, {760.0f, 40.0f}, {0.5f, 1.0f});
    Slider& bossSlider = boss.AddComponent<Slider>();
    bossSlider.fillColor = Color{0.9f, 0.25f, 0.3f, 1.0f};
    ui.bossPanelSlider = &bossSlider;
    // The name sits on a dark plate so that it reads over the pale arena rim and the boss.
    GameObject& plate =
        Placed(scene, "BossNamePlate", boss.transform(), TOP, {0.0f, 40.0f}, {420.0f, 70.0f});
    plate.AddComponent<Image>(BACKING);
    ui.bossNameText = &Label(scene, plate.transform(), "BossName", "", CENTRE, {}, {420.0f, 70.0f},
                             46.0f, Color{1.0f, 0.62f, 0.58f, 1.0f});
    // The name plate is a child of the bar, so this hides both.
    boss.SetActive(false);

    // Coins at the corner, under the level bar.
    GameObject& coins =
        Placed(scene, "Coins", h, {1.0f, 1.0f}, {-25.0f, -260.0f}, {310.0f, 110.0f}, {1.0f, 1.0f});
    Backing(scene, coins.transform());
    Placed(scene, "CoinIcon", coins.transform(), {0.0f, 0.5f}, {60.0f, 0.0f}, {72.0f, 72.0f})
        .AddComponent<Image>(GOLD, "coin");
    ui.moneyText = &Label(scene, coins.transform(), "Money", "0", {1.0f, 0.5f}, {-125.0f, 0.0f},
                          {200.0f, 90.0f}, 58.0f, Color::White(), TextAlignment::MiddleRight);
    ui.moneyPanel = &coins;
    coins.SetActive(false);  // shown when the run starts, like the level bar

    Button& pauseButton = MakeButton(scene, h, "PauseButton", "II", {0.0f, 1.0f}, {95.0f, -325.0f},
                                     {130.0f, 130.0f}, QUIET, 60.0f);
    pause.pauseButton = &pauseButton.gameObject();
    // The handler keeps a Ref and tests it on each press, so a press with no menu behind it does
    // nothing. The other screens' handlers follow the same pattern.
    const Ref<PauseMenuUI> menu(pause);
    pauseButton.onClick.Add([menu] {
        if (menu) menu->Open();
    });
}

// Makes an empty slot: the name and description are blank, the star is a placeholder picture and
// the button has no handler yet. The children's names are distinct, and the slot's own name
// carries its index, as in "Card0".
void BuildCardSlot(Scene& scene, Transform& cards, int index, float x) {
    const std::string name = "Card" + std::to_string(index);
    GameObject& card = Placed(scene, name.c_str(), cards, CENTRE, {x, 0.0f}, {290.0f, 580.0f});
    card.AddComponent<Image>(CARD);
    card.AddComponent<Button>();
    Transform& c = card.transform();
    Placed(scene, "Picture", c, TOP, {0.0f, -40.0f}, {190.0f, 190.0f}, {0.5f, 1.0f})
        .AddComponent<Image>(ACCENT, "star");
    // Wrapping keeps a long name or description inside the card's 290 width instead of running
    // over its neighbour.
    Label(scene, c, "Name", "", TOP, {0.0f, -290.0f}, {270.0f, 70.0f}, 44.0f).wordWrap = true;
    Label(scene, c, "Description", "", TOP, {0.0f, -400.0f}, {270.0f, 150.0f}, 32.0f, MUTED)
        .wordWrap = true;
    GameObject& tag = Placed(scene, "UpgradeTag", c, {0.5f, 0.0f}, {0.0f, 50.0f}, {220.0f, 64.0f});
    tag.AddComponent<Image>(GOLD);
    Node(scene, "Label", tag.transform())
        .AddComponent<Text>("UPGRADE", 36.0f, Color{0.1f, 0.08f, 0.02f, 1.0f});
    tag.SetActive(false);
}

void BuildUpgradePanel(Scene& scene, Transform& root, GlobalUI& ui) {
    GameObject& panel = Overlay(scene, root, "UpgradePanel");
    ui.upgradePanel = &panel;
    Label(scene, panel.transform(), "Title", "LEVEL UP!", {0.5f, 0.8f}, {}, {1000.0f, 150.0f},
          TITLE_SIZE, GOLD);
    Label(scene, panel.transform(), "Hint", "Choose an upgrade", {0.5f, 0.8f}, {0.0f, -110.0f},
          {1000.0f, 70.0f}, 48.0f, MUTED);
    GameObject& cards =
        Placed(scene, "Cards", panel.transform(), CENTRE, {0.0f, -40.0f}, {1000.0f, 600.0f});
    constexpr int SLOTS = 3;
    // The starting positions come from GlobalUI's own layout function, asked for all three slots,
    // so the spacing is defined in one place. The three cards take 870 of the container's 1000,
    // which leaves 130 for gaps.
    const std::vector<float> xs = GlobalUI::CardPositions(SLOTS, SLOTS);
    for (int i = 0; i < SLOTS; ++i)
        BuildCardSlot(scene, cards.transform(), i, xs[static_cast<size_t>(i)]);
}

// One "NAME      value" row of the statistics.
Text& StatisticsRow(Scene& scene, Transform& box, const char* name, const char* title, float y) {
    // The title is fixed, and the value starts empty and is returned for the caller to keep. The
    // outer edges of the two boxes line the text up at 380 either side of the centre, whatever the
    // length of the value.
    Label(scene, box, name, title, TOP, {-170.0f, y}, {420.0f, 90.0f}, 56.0f, MUTED,
          TextAlignment::MiddleLeft);
    const std::string value = std::string(name) + "Value";
    return Label(scene, box, value.c_str(), "", TOP, {170.0f, y}, {420.0f, 90.0f}, 64.0f,
                 Color::White(), TextAlignment::MiddleRight);
}

// The chart's rows: the kind, a bar of its damage against the largest, the damage, the kills.
void KindChart(Scene& scene, Transform& box, LoseStatisticsPanel& statistics, float top) {
    Label(scene, box, "ChartTitle", "DAMAGE BY MODULE", TOP, {-100.0f, top}, {660.0f, 60.0f}, 40.0f,
          MUTED, TextAlignment::MiddleLeft);
    Label(scene, box, "KillsTitle", "KILLS", TOP, {370.0f, top}, {120.0f, 60.0f}, 36.0f, MUTED,
          TextAlignment::MiddleRight);
    // Sits at the height of the first rows, 90 below the heading, so it is meant to be shown in
    // their place. Both it and the rows start hidden.
    statistics.noKindsText = &Label(scene, box, "NoKinds", "No module landed a hit.", TOP,
                                    {0.0f, top - 90.0f}, {860.0f, 60.0f}, 40.0f, MUTED);
    statistics.noKindsText->gameObject().SetActive(false);
    constexpr int ROWS = 6;  // every kind that hurts mobs: five guns and the bomb
    constexpr float STEP = 62.0f;
    for (int i = 0; i < ROWS; ++i) {
        const std::string name = "Kind" + std::to_string(i);
        // With the heading at -525 the row centres run from -595 to -905 in steps of 62. The last
        // row ends at 933 below the top of the 980 high box, so a seventh, ending at 995, would
        // stick out.
        GameObject& row =
            Placed(scene, name.c_str(), box, TOP,
                   {0.0f, top - 70.0f - STEP * static_cast<float>(i)}, {900.0f, 56.0f});
        Transform& r = row.transform();
        LoseStatisticsPanel::KindRow kindRow;
        kindRow.row = &row;
        kindRow.name = &Label(scene, r, "Name", "", CENTRE, {-270.0f, 0.0f}, {320.0f, 56.0f}, 34.0f,
                              Color::White(), TextAlignment::MiddleLeft);
        Placed(scene, "Track", r, CENTRE, {65.0f, 0.0f}, {320.0f, 36.0f})
            .AddComponent<Image>(Color{1.0f, 1.0f, 1.0f, 0.08f})
            .cornerRadius = 10.0f;
        // Has exactly the track's rectangle and is made after it, so it draws on top. The fill
        // method then lets the damage show as the filled share of the bar, from the left, without
        // resizing it.
        Image& bar = Placed(scene, "Bar", r, CENTRE, {65.0f, 0.0f}, {320.0f, 36.0f})
                         .AddComponent<Image>(ACCENT);
        bar.cornerRadius = 10.0f;
        bar.fillMethod = FillMethod::LeftToRight;
        kindRow.bar = &bar;
        kindRow.damage = &Label(scene, r, "Damage", "", CENTRE, {280.0f, 0.0f}, {110.0f, 56.0f},
                                36.0f, Color::White(), TextAlignment::MiddleRight);
        kindRow.kills = &Label(scene, r, "Kills", "", CENTRE, {390.0f, 0.0f}, {80.0f, 56.0f}, 36.0f,
                               GOLD, TextAlignment::MiddleRight);
        // Rows are added from top to bottom, so an index in kindRows is also the row's place in
        // the chart.
        statistics.kindRows.push_back(kindRow);
        row.SetActive(false);
    }
}

void BuildGameOver(Scene& scene, Transform& root, GlobalUI& ui) {
    GameObject& panel = Overlay(scene, root, "GameOverPanel");
    ui.gameOverPanel = &panel;
    Transform& p = panel.transform();
    Label(scene, p, "Title", "GAME OVER", {0.5f, 0.86f}, {}, {1000.0f, 160.0f}, 130.0f);

    // Tall enough for the chart's six rows, clear of the title above and PLAY AGAIN below.
    GameObject& box = Placed(scene, "Statistics", p, CENTRE, {0.0f, 100.0f}, {900.0f, 980.0f});
    Backing(scene, box.transform());
    LoseStatisticsPanel& statistics = box.AddComponent<LoseStatisticsPanel>();
    statistics.timeText = &StatisticsRow(scene, box.transform(), "Time", "TIME", -75.0f);
    statistics.coinsText = &StatisticsRow(scene, box.transform(), "Coins", "COINS", -165.0f);
    statistics.killsText = &StatisticsRow(scene, box.transform(), "Kills", "KILLS", -255.0f);
    statistics.bestText = &StatisticsRow(scene, box.transform(), "Best", "BEST TIME", -345.0f);
    // The day's best has an object of its own so that its title and value can be shown or hidden
    // together. It is one row high, so -45 inside it is its middle, which lands on -435 in the box
    // and keeps the 90 step of the rows above.
    GameObject& daily =
        Placed(scene, "DailyBestRow", box.transform(), TOP, {0.0f, -435.0f}, {900.0f, 90.0f});
    statistics.dailyBestRow = &daily;
    statistics.dailyBestText =
        &StatisticsRow(scene, daily.transform(), "DailyBest", "DAY'S BEST", -45.0f);
    daily.SetActive(false);
    // One more step of 90 below the day's best. The chart does not move up when that row is
    // hidden, which leaves a gap there.
    KindChart(scene, box.transform(), statistics, -525.0f);
    ui.loseStatisticsPanel = &statistics;

    OnTapStage(MakeButton(scene, p, "ReloadButton", "PLAY AGAIN", {0.5f, 0.0f}, {0.0f, 420.0f}),
               scene, &StageManager::ReloadScene);
}

void BuildCompleteStage(Scene& scene, Transform& root, GlobalUI& ui) {
    GameObject& panel = Overlay(scene, root, "CompleteStagePanel");
    ui.completeStagePanel = &panel;
    Transform& p = panel.transform();
    Label(scene, p, "Title", "STAGE COMPLETE", {0.5f, 0.7f}, {}, {1050.0f, 160.0f}, 104.0f, GOLD);
    ui.gotMoneyText =
        &Label(scene, p, "GotMoney", "", CENTRE, {0.0f, 80.0f}, {900.0f, 90.0f}, 64.0f);
    // Reloads the scene just as PLAY AGAIN does: the two end screens differ in what they show, not
    // in how they lead on.
    OnTapStage(MakeButton(scene, p, "ReloadButton", "NEXT RUN", {0.5f, 0.0f}, {0.0f, 420.0f}),
               scene, &StageManager::ReloadScene);
}

// The pause menu's quieter buttons, a little lower so that they stand apart.
constexpr Vector2 PAUSE_BUTTON{640.0f, 150.0f};

// The four controls stand 180 apart, from 280 to 820 below the top of the box. QUIT ends at 895 of
// the box's 1000.
void BuildPauseMenu(Scene& scene, Transform& root, GlobalUI& ui, PauseMenuUI& pause) {
    GameObject& panel = Overlay(scene, root, "PauseMenu");
    pause.panel = &panel;
    GameObject& box = Placed(scene, "Box", panel.transform(), CENTRE, {}, {860.0f, 1000.0f});
    Backing(scene, box.transform());
    Transform& b = box.transform();
    Label(scene, b, "Title", "PAUSED", TOP, {0.0f, -100.0f}, {800.0f, 140.0f}, TITLE_SIZE);

    const Ref<PauseMenuUI> menu(pause);
    MakeButton(scene, b, "ResumeButton", "RESUME", TOP, {0.0f, -280.0f}).onClick.Add([menu] {
        if (menu) menu->Resume();
    });

    // The switch draws at the right end of its box; its name sits at the left.
    GameObject& row = Placed(scene, "Vibration", b, TOP, {0.0f, -460.0f}, {640.0f, 130.0f});
    Toggle& toggle = row.AddComponent<Toggle>();
    // Sets the switch on without raising onValueChanged, so building the menu does not write the
    // setting.
    toggle.SetIsOnWithoutNotify(true);
    // The handler holds a reference to the engine, not to the scene, so the engine must outlive
    // the switch.
    toggle.onValueChanged.Add(
        [&engine = scene.engine()](bool on) { GameConfig::SetVibration(engine, on); });
    Label(scene, row.transform(), "Label", "VIBRATION", {0.0f, 0.5f}, {200.0f, 0.0f},
          {400.0f, 110.0f}, 60.0f, Color::White(), TextAlignment::MiddleLeft);
    ui.vibrationToggle = &toggle;

    MakeButton(scene, b, "SettingsButton", "SETTINGS", TOP, {0.0f, -640.0f}, PAUSE_BUTTON, QUIET)
        .onClick.Add([menu] {
            if (menu) menu->OpenSettings();
        });
    MakeButton(scene, b, "QuitButton", "QUIT", TOP, {0.0f, -820.0f}, PAUSE_BUTTON, QUIET)
        .onClick.Add([menu] {
            if (menu) menu->Quit();
        });
}

// --- the settings screen ------------------------------------------------------------------
constexpr float SETTINGS_ROW_PITCH = 150.0f;
// Row centres are -250 - 150 × index, so the eighth row, index 7, sits at -1300 and ends at 1365.
// BACK starts at 1485 in the 1700 high box. A ninth row would end at 1515 and overlap it, so the
// box has to grow with another row.
constexpr float SETTINGS_FIRST_ROW = -250.0f;  // below the title, from the box's top
constexpr Vector2 SETTINGS_ROW{920.0f, 130.0f};
constexpr Vector2 STEP_BUTTON{120.0f, 120.0f};

// Returns the row's transform so that the caller can add its controls. The index alone sets the
// height, so two rows with one index would lie on top of each other.
Transform& SettingsRow(Scene& scene, Transform& box, const char* name, const char* title,
                       int index) {
    const float y = SETTINGS_FIRST_ROW - SETTINGS_ROW_PITCH * static_cast<float>(index);
    GameObject& row = Placed(scene, name, box, TOP, {0.0f, y}, SETTINGS_ROW);
    Label(scene, row.transform(), "Label", title, {0.0f, 0.5f}, {250.0f, 0.0f}, {500.0f, 110.0f},
          52.0f, Color::White(), TextAlignment::MiddleLeft);
    return row.transform();
}

// NAME  [-] [=====] [+]  80%: the buttons step by a tenth for keys and pads, the bar drags.
void VolumeRow(Scene& scene, Transform& box, SettingsMenuUI& settings, SettingsMenuUI::Volume which,
               const char* name, const char* title, int index) {
    // Measured from the row's left edge, the minus button covers 290 to 410, the bar 430 to 650,
    // the plus button 670 to 790 and the value 800 to 920. The title's box is 500 wide and reaches
    // under the first two, so its text must stay short of 290.
    Transform& row = SettingsRow(scene, box, name, title, index);
    const Ref<SettingsMenuUI> menu(settings);
    // The enum value doubles as the index into volumeSliders and volumeTexts, so both must have a
    // place for each Volume.
    const auto i = static_cast<size_t>(which);
    MakeButton(scene, row, "Less", "-", {0.0f, 0.5f}, {350.0f, 0.0f}, STEP_BUTTON, QUIET, 72.0f)
        .onClick.Add([menu, which] {
            if (menu) menu->StepVolume(which, -1);
        });
    GameObject& bar = Placed(scene, "Bar", row, {0.0f, 0.5f}, {540.0f, 0.0f}, {220.0f, 40.0f});
    Slider& slider = bar.AddComponent<Slider>();
    // This bar takes input, and its handler below passes the dragged value on to SetVolume.
    slider.interactable = true;
    slider.fillColor = ACCENT;
    slider.onValueChanged.Add([menu, which](float value) {
        if (menu) menu->SetVolume(which, value);
    });
    // Neither the slider's value nor the percentage text is set here. The pointers are kept so
    // that the settings component can reach them.
    settings.volumeSliders[i] = &slider;
    MakeButton(scene, row, "More", "+", {0.0f, 0.5f}, {730.0f, 0.0f}, STEP_BUTTON, QUIET, 72.0f)
        .onClick.Add([menu, which] {
            if (menu) menu->StepVolume(which, 1);
        });
    settings.volumeTexts[i] = &Label(scene, row, "Value", "", {1.0f, 0.5f}, {-60.0f, 0.0f},
                                     {120.0f, 90.0f}, 46.0f, MUTED, TextAlignment::MiddleRight);
}

void FlagRow(Scene& scene, Transform& box, SettingsMenuUI& settings, SettingsMenuUI::Flag which,
             const char* name, const char* title, int index) {
    Transform& row = SettingsRow(scene, box, name, title, index);
    // The switch sits on the row itself rather than on a child, so its box is the whole row, with
    // the title at the left end. No state is set here, and the index into flagToggles is the enum
    // value, as for the volumes.
    Toggle& toggle = row.gameObject().AddComponent<Toggle>();
    const Ref<SettingsMenuUI> menu(settings);
    toggle.onValueChanged.Add([menu, which](bool on) {
        if (menu) menu->SetFlag(which, on);
    });
    settings.flagToggles[static_cast<size_t>(which)] = &toggle;
}

void BuildSettings(Scene& scene, Transform& root, SettingsMenuUI& settings) {
    GameObject& panel = Overlay(scene, root, "SettingsPanel");
    settings.panel = &panel;
    GameObject& box = Placed(scene, "Box", panel.transform(), CENTRE, {}, {960.0f, 1700.0f});
    // Nearly opaque: the rows must read over the menu's own title and buttons.
    Backing(scene, box.transform(), Color{0.04f, 0.06f, 0.09f, 0.96f});
    Transform& b = box.transform();
    Label(scene, b, "Title", "SETTINGS", TOP, {0.0f, -110.0f}, {900.0f, 140.0f}, TITLE_SIZE);

    using Volume = SettingsMenuUI::Volume;
    using Flag = SettingsMenuUI::Flag;
    VolumeRow(scene, b, settings, Volume::Master, "Master", "MASTER", 0);
    VolumeRow(scene, b, settings, Volume::Music, "Music", "MUSIC", 1);
    VolumeRow(scene, b, settings, Volume::Effects, "Effects", "EFFECTS", 2);
    FlagRow(scene, b, settings, Flag::Fullscreen, "Fullscreen", "FULLSCREEN", 3);
    FlagRow(scene, b, settings, Flag::ScreenShake, "ScreenShake", "SCREEN SHAKE", 4);
    FlagRow(scene, b, settings, Flag::Flashes, "Flashes", "FLASHES", 5);
    FlagRow(scene, b, settings, Flag::DamageNumbers, "DamageNumbers", "DAMAGE NUMBERS", 6);
    FlagRow(scene, b, settings, Flag::Vibration, "Vibration", "VIBRATION", 7);

    const Ref<SettingsMenuUI> menu(settings);
    MakeButton(scene, b, "BackButton", "BACK", {0.5f, 0.0f}, {0.0f, 130.0f}, BUTTON_SIZE, QUIET)
        .onClick.Add([menu] {
            if (menu) menu->Back();
        });
}

// --- the stat shop ------------------------------------------------------------------------
constexpr float ROW_HEIGHT = 190.0f;
constexpr float ROW_PITCH = 212.0f;
constexpr float PRICE_COIN = 54.0f;

// The switch has no default, so a compiler can warn when a new stat has no colour. The return
// after it is reached only for a value outside the enumerators.
Color StatColor(ShopStat stat) {
    switch (stat) {
        case ShopStat::Damage:
            return {1.0f, 0.5f, 0.36f, 1.0f};
        case ShopStat::Health:
            return {0.4f, 0.88f, 0.5f, 1.0f};
        case ShopStat::Income:
            return GOLD;
    }
    return ACCENT;
}

// One stat's row: its icon, name and level on the left, the current and next multiplier, and
// the buy button with the price. `y` is the row's centre above the bottom of the list.
StatUpgradePanelUI& BuildStatRow(Scene& scene, Transform& rows, int index, float y,
                                 const StatShopRow& data, StatShop& shop) {
    const std::string name = "Row" + std::to_string(index);
    GameObject& row =
        Placed(scene, name.c_str(), rows, {0.5f, 0.0f}, {0.0f, y}, {960.0f, ROW_HEIGHT});
    row.AddComponent<Image>(CARD);
    Transform& r = row.transform();
    auto& panel = row.AddComponent<StatUpgradePanelUI>();

    GameObject& plate = Placed(scene, "Plate", r, {0.0f, 0.5f}, {100.0f, 0.0f}, {140.0f, 140.0f});
    plate.AddComponent<Image>(QUIET, "circle");
    Placed(scene, "Icon", plate.transform(), CENTRE, {}, {96.0f, 96.0f})
        .AddComponent<Image>(StatColor(data.stat), data.picture);

    // The name hangs from the row's top and the level and multipliers stand on its bottom, so they
    // form two lines. The current multiplier is right-aligned and ends at 500 from the left, and
    // the next is left-aligned and starts at 505, so they read as a pair whatever their length.
    panel.nameText = &Label(scene, r, "Name", data.name, {0.0f, 1.0f}, {350.0f, -55.0f},
                            {330.0f, 80.0f}, 60.0f, Color::White(), TextAlignment::MiddleLeft);
    panel.levelText = &Label(scene, r, "Level", "", {0.0f, 0.0f}, {290.0f, 52.0f}, {210.0f, 60.0f},
                             44.0f, MUTED, TextAlignment::MiddleLeft);
    panel.currentMultiplierText =
        &Label(scene, r, "Current", "", {0.0f, 0.0f}, {430.0f, 52.0f}, {140.0f, 60.0f}, 50.0f,
               Color::White(), TextAlignment::MiddleRight);
    panel.nextMultiplierText = &Label(scene, r, "Next", "", {0.0f, 0.0f}, {580.0f, 52.0f},
                                      {150.0f, 60.0f}, 50.0f, ACCENT, TextAlignment::MiddleLeft);

    GameObject& buy =
        Placed(scene, "BuyButton", r, {1.0f, 0.5f}, {-140.0f, 0.0f}, {240.0f, 140.0f});
    buy.AddComponent<Image>(ACCENT);
    panel.purchaseButton = &buy.AddComponent<Button>();
    GameObject& coin = Placed(scene, "Coin", buy.transform(), {0.0f, 0.5f}, {50.0f, 0.0f},
                              {PRICE_COIN, PRICE_COIN});
    coin.AddComponent<Image>(GOLD, "coin");
    GameObject& price = Node(scene, "Price", buy.transform());
    auto& priceRect = price.AddComponent<RectTransform>();
    // The price fills the whole button so that its text is centred when it stands alone. StatShop
    // moves it aside while the coin is shown.
    priceRect.StretchToParent();
    panel.costText = &price.AddComponent<Text>("", 60.0f, Color::White());
    // The shift is half the coin plus a gap: 54 / 2 + 6 = 33. The next multiplier's text must
    // exist by now, since the tag keeps its object. Tags are added in row order.
    shop.priceTags.push_back({panel.costText, &coin, &priceRect, PRICE_COIN * 0.5f + 6.0f,
                              &panel.nextMultiplierText->gameObject()});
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
    shop.shopPanel = &panel;
    // Copied now rather than looked up later, so the HUD and the menu must already be built.
    // Otherwise the shop would have no panels to swap out when it opens.
    shop.menuPanel = ui.menuPanel;
    shop.hudPanel = ui.gamePanel;

    Label(scene, p, "Title", "UPGRADES", TOP, {0.0f, -190.0f}, {1000.0f, 150.0f}, TITLE_SIZE);
    GameObject& balance = Placed(scene, "Balance", p, TOP, {0.0f, -330.0f}, {380.0f, 110.0f});
    Backing(scene, balance.transform());
    Placed(scene, "CoinIcon", balance.transform(), {0.0f, 0.5f}, {60.0f, 0.0f}, {72.0f, 72.0f})
        .AddComponent<Image>(GOLD, "coin");
    shop.balanceText =
        &Label(scene, balance.transform(), "Money", "0", {1.0f, 0.5f}, {-140.0f, 0.0f},
               {240.0f, 90.0f}, 62.0f, Color::White(), TextAlignment::MiddleRight);

    GameObject& list = Placed(scene, "Rows", p, {0.5f, 0.0f}, {0.0f, 300.0f},
                              {960.0f, ROW_PITCH * static_cast<float>(rows.size())}, {0.5f, 0.0f});
    for (size_t i = 0; i < rows.size(); ++i) {
        // Heights count from the bottom of the list, so the index is reversed to keep the first
        // row on top. With three rows the centres are 530, 318 and 106 in a list 636 high. The
        // subtraction is unsigned but cannot wrap, as i is below rows.size().
        const float y = ROW_PITCH * (static_cast<float>(rows.size() - i) - 0.5f);
        // One panel per row, in the same order, which is what AddStatsUpgradeManager expects of
        // the two lists.
        panels.push_back(
            &BuildStatRow(scene, list.transform(), static_cast<int>(i), y, rows[i], shop));
    }

    const Ref<StatShop> self(shop);
    MakeButton(scene, p, "BackButton", "BACK", {0.5f, 0.0f}, {0.0f, 175.0f}, BUTTON_SIZE, QUIET)
        .onClick.Add([self] {
            if (self) self->Back();
        });
    return shop;
}

// Built after the other panels so that the flash and the loading cover draw over them. Both start
// hidden, and the loading cover is also fully transparent, so activating it shows nothing until
// its alpha rises.
void BuildScreenCovers(Scene& scene, Transform& root, GlobalUI& ui) {
    GameObject& flash = Node(scene, "FlashPanel", root);
    Image& flashImage = flash.AddComponent<Image>(Color::White());
    flashImage.cornerRadius = 0.0f;
    flash.AddComponent<FlashUI>().image = &flashImage;
    flash.SetActive(false);
    ui.flashPanel = &flash;

    GameObject& loading = Node(scene, "LoadingPanel", root);
    loading.AddComponent<Image>(Color{1.0f, 1.0f, 1.0f, 0.0f}).cornerRadius = 0.0f;
    loading.SetActive(false);
    ui.loadingPanel = &loading;
}

}  // namespace

// Empty shopRows leave out the stat shop and its menu button. The item shops need both `itemShops`
// and `cards`; with either one null, both of their buttons are left out.
Interface BuildInterface(Scene& scene, const std::vector<StatShopRow>& shopRows,
                         const ItemShops* itemShops, const UpgradeCards* cards) {
    // Paired with EndBuild near the end, so an early return added between them would have to call
    // it too.
    scene.BeginBuild();
    GameObject& root = scene.CreateObject("Interface");
    root.AddComponent<Canvas>();
    GlobalUI& ui = root.AddComponent<GlobalUI>();
    PauseMenuUI& pause = root.AddComponent<PauseMenuUI>();
    Transform& r = root.transform();

    // Back to front: later siblings draw over earlier ones.
    BuildHud(scene, r, ui, pause);
    MenuShopButtons buttons;
    // The same flag decides whether the menu makes the MODULES and SKINS buttons and whether they
    // are dereferenced below, so the two uses must stay in step.
    const bool items = itemShops && cards;
    BuildMenu(scene, r, ui, !shopRows.empty(), items, buttons);
    std::vector<StatUpgradePanelUI*> statPanels;
    StatShop* shop = nullptr;
    if (!shopRows.empty()) {
        shop = &BuildStatShop(scene, r, ui, shopRows, statPanels);
        const Ref<StatShop> opens(*shop);
        // The button exists because the menu was asked for it under this same condition.
        buttons.upgrades->onClick.Add([opens] {
            if (opens) opens->Open();
        });
    }
    ItemShopScreens itemScreens;
    if (items) {
        itemScreens = BuildItemShopScreens(scene, r, ui, *itemShops, *cards, *buttons.modules,
                                           *buttons.skins);
    }
    // The shop screens are between runs, and Esc there is their BACK.
    for (StatShop* screen : {shop, itemScreens.modulesScreen, itemScreens.skinsScreen}) {
        // A screen that was not built is a null pointer here, as when there are no stat rows or no
        // item shops.
        if (!screen) continue;
        pause.betweenRuns.push_back(screen->shopPanel);
        const Ref<StatShop> opens(*screen);
        // A back step returns false when its screen is shut, so that it does not claim the key,
        // and true once it has closed the screen.
        pause.backSteps.push_back([opens] {
            if (!opens || !opens->IsOpen()) return false;
            opens->Back();
            return true;
        });
    }
    BuildUpgradePanel(scene, r, ui);
    BuildCompleteStage(scene, r, ui);
    BuildGameOver(scene, r, ui);
    BuildPauseMenu(scene, r, ui, pause);
    // Added after the menu and the pause menu, so its panel draws over both and can be opened from
    // either.
    SettingsMenuUI& settings = root.AddComponent<SettingsMenuUI>();
    BuildSettings(scene, r, settings);
    pause.settings = &settings;
    // The main menu counts as between runs as well, but it gets no back step: there is nothing
    // behind it to return to.
    pause.betweenRuns.push_back(ui.menuPanel);
    const Ref<SettingsMenuUI> settingsRef(settings);
    // First: the settings can lie over the pause menu.
    pause.backSteps.insert(pause.backSteps.begin(), [settingsRef] {
        if (!settingsRef || !settingsRef->IsOpen()) return false;
        settingsRef->Back();
        return true;
    });
    BuildScreenCovers(scene, r, ui);

    StageManager& stage = scene.CreateObject("StageManager").AddComponent<StageManager>();
    scene.EndBuild();
    // The shop pointer is null and the panel list empty when there were no stat rows, so the
    // caller has to check before using the shop.
    return {ui, stage, pause, shop, std::move(statPanels), std::move(itemScreens)};
}

}  // namespace dg
