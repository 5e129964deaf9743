/*
 * Reads the stat shop's rows, binds them to the craft's multipliers and the upgrade panels, and
 * runs the shop screen. Rows come from the file through LoadStatShopRows, and
 * AddStatsUpgradeManager pairs them with panels by position. Opening the shop swaps it in for the
 * menu and HUD, changes the camera view and locks input; going back reverses each of these. The
 * price tags are laid out from the text their cost labels hold at that moment.
 */
#include "content/stat_shop.h"

#include <algorithm>
#include <cctype>

#include "meta/currency_system.h"
#include "meta/damage_multiplier.h"
#include "meta/health_multiplier.h"
#include "meta/income_multiplier.h"
#include "meta/stat_upgrade_panel_ui.h"
#include "meta/stats_upgrade_manager.h"
#include "platform/assets/asset_ranges.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "services/camera_config.h"
#include "services/input_system.h"

namespace dg {

// --- the rows file ------------------------------------------------------------------------

namespace {

// Used when a row names no picture of its own. The return after the switch covers a value outside
// the enum; a new stat needs its own case here and in StatOn.
const char* DefaultPicture(ShopStat stat) {
    switch (stat) {
        case ShopStat::Damage:
            return "damage";
        case ShopStat::Health:
            return "health";
        case ShopStat::Income:
            return "coin";
    }
    return "";
}

// The stat has to be read first, because the fallback picture depends on it.
StatShopRow ReadRow(const AssetReader& row) {
    StatShopRow out;
    out.stat = row.ReadEnum<ShopStat>("StatMultiplier", {{"DamageMultiplier", ShopStat::Damage},
                                                         {"HealthMultiplier", ShopStat::Health},
                                                         {"IncomeMultiplier", ShopStat::Income}});
    out.name = row.ReadString("Name");
    out.picture = row.ReadString("picture", DefaultPicture(out.stat));
    // A free purchase is allowed; one that raises nothing, or a stat with no level to buy, is
    // a row that only takes coins or never shows.
    out.cost = ReadIntIn(row, "Cost", {0, 100000000});
    out.costMultiplier = ReadFloatIn(row, "CostMultiplier", {0.0f, 1e8f});
    out.deltaStatMultiplier = ReadFloatIn(row, "DeltaStatMultiplier", {0.0f, 100.0f, true});
    out.maxLevel = ReadIntIn(row, "MaxLevel", {1, 1000});
    // The last argument is the fallback: a row that leaves the level out gets 0.
    out.requiredPlayerLevel = ReadIntIn(row, "RequiredPlayerLevel", {0, 1000}, 0);
    return out;
}

std::vector<StatShopRow> ReadRows(const AssetReader& root) {
    const AssetReader list = root.ReadArray("upgrades");
    std::vector<StatShopRow> rows;
    for (size_t i = 0; i < list.Size(); ++i) {
        const AssetReader row = list.At(i);
        StatShopRow read = ReadRow(row);
        // Runs before the row is added, so a row is never compared with itself. Two rows for one
        // stat would bind two upgrades, each with its own cost and level limit, to the same
        // component on the craft.
        const bool twice = std::any_of(rows.begin(), rows.end(),
                                       [&](const StatShopRow& r) { return r.stat == read.stat; });
        if (twice) row.Fail("this stat is already on sale in an earlier row");
        rows.push_back(std::move(read));
    }
    if (rows.empty()) list.Fail("needs at least one row");
    return rows;
}

// Looked up once, while the manager is being built, so the multipliers must already be on the
// craft by then.
StatMultiplier* StatOn(GameObject& craft, ShopStat stat) {
    switch (stat) {
        case ShopStat::Damage:
            return craft.GetComponent<DamageMultiplier>();
        case ShopStat::Health:
            return craft.GetComponent<HealthMultiplier>();
        case ShopStat::Income:
            return craft.GetComponent<IncomeMultiplier>();
    }
    return nullptr;
}

// Tells a price from any other wording on a cost label: "250" is a price, while "MAX", "1.5K" and
// "-5" are not. The empty check is needed because all_of is true for an empty string, and the
// unsigned char because isdigit is undefined for negative values.
bool IsPrice(const std::string& text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

}  // namespace

Result<std::vector<StatShopRow>> LoadStatShopRows(const std::filesystem::path& file) {
    return LoadAsset(file, ReadRows);
}

// --- the screen ---------------------------------------------------------------------------

bool StatShop::IsOpen() const {
    // The panel's own active flag is the whole open state, so there is no second flag to keep in
    // step. Without a panel the shop counts as closed, and both Open and Back do nothing.
    return shopPanel && shopPanel->ActiveSelf();
}

// Leaving early when already open keeps the shop view from being applied on top of itself and
// input from being locked twice.
void StatShop::Open() {
    if (!shopPanel || IsOpen()) return;
    if (menuPanel) menuPanel->SetActive(false);
    if (hudPanel) hudPanel->SetActive(false);
    shopPanel->SetActive(true);
    // The shop view is relative to the current one, so it is entered only from the menu's.
    if (CameraConfig* camera = scene().Service<CameraConfig>()) camera->SetShopMode();
    // Keys and the stick would otherwise drive the craft out of the showroom view.
    if (InputSystem* input = scene().Service<InputSystem>()) input->Lock();
    // Done on every opening, so coins gained since the last one show at once.
    Refresh();
}

// Undoes Open step by step. The guard means input is unlocked only after an Open that locked it,
// so a stray Back leaves a lock held by other code alone.
void StatShop::Back() {
    if (!IsOpen()) return;
    shopPanel->SetActive(false);
    if (menuPanel) menuPanel->SetActive(true);
    if (hudPanel) hudPanel->SetActive(true);
    if (CameraConfig* camera = scene().Service<CameraConfig>()) camera->SetMenuMode();
    if (InputSystem* input = scene().Service<InputSystem>()) input->Unlock();
}

// Reads the labels rather than the upgrades, so call it again after a cost text or the coin
// balance changes; otherwise the icons and the balance keep their old state.
void StatShop::Refresh() {
    if (balanceText && currencySystem) balanceText->text = std::to_string(currencySystem->Coins());
    for (const PriceTag& tag : priceTags) {
        if (!tag.cost) continue;
        const bool priced = IsPrice(tag.cost->text);
        if (tag.coin) tag.coin->SetActive(priced);
        if (tag.next) tag.next->SetActive(priced);
        // With the coin showing, the label moves over by the tag's shift; alone, it returns to 0.
        // The position is set, not added to, so repeated calls do not make it drift.
        if (tag.label) tag.label->anchoredPosition.x = priced ? tag.shift : 0.0f;
    }
}

// --- the logic ----------------------------------------------------------------------------

StatsUpgradeManager& AddStatsUpgradeManager(Scene& scene, const std::vector<StatShopRow>& rows,
                                            const std::vector<StatUpgradePanelUI*>& panels,
                                            GameObject& craft, CurrencySystem& currency) {
    GameObject& go = scene.CreateObject("StatsUpgrades");
    // Kept inactive until the list is complete, so the manager is not enabled with upgrades still
    // to come.
    go.SetActive(false);
    auto& manager = go.AddComponent<StatsUpgradeManager>();
    manager.currencySystem = &currency;
    // Row i goes to panel i, and whatever is left over on either side is ignored: three rows with
    // two panels give two upgrades.
    for (size_t i = 0; i < rows.size() && i < panels.size(); ++i) {
        const StatShopRow& row = rows[i];
        StatsUpgradeManager::UpgradeType type;
        type.statMultiplier = StatOn(craft, row.stat);
        // A null panel is stored as it is; its row still becomes an upgrade, and only the naming
        // is skipped.
        type.upgradePanel = panels[i];
        type.requiredPlayerLevel = row.requiredPlayerLevel;
        type.maxLevel = row.maxLevel;
        type.cost = row.cost;
        type.costMultiplier = row.costMultiplier;
        type.deltaStatMultiplier = row.deltaStatMultiplier;
        type.name = row.name;
        // The shop never names its panels itself.
        if (panels[i]) panels[i]->SetName(row.name);
        manager.upgrades.push_back(std::move(type));
    }
    go.SetActive(true);
    return manager;
}

}  // namespace dg
