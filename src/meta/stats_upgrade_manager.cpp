/*
 * Runs the stat shop between the panels, the wallet and the settings store. Start subscribes to
 * payments and panel clicks, loads the stored prices and draws the panels. A click reaches
 * TryPurchase, which takes the money, raises the level, the price and the multiplier, and redraws.
 * The level is read from the store whenever it is needed, while the price is also held in its row.
 */
#include "meta/stats_upgrade_manager.h"

#include "analytics/purchase_event_sender.h"
#include "platform/math/mathf.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/store/settings_store.h"

namespace dg {

void StatsUpgradeManager::Start() {
    SettingsStore& store = engine().store();
    if (currencySystem)
        moneyToken_ = currencySystem->OnMoneyDecreased.Add([this] { UpdatePanels(); });
    for (UpgradeType& row : upgrades) {
        if (row.upgradePanel) {
            EventToken token = row.upgradePanel->OnClicked.Add(
                [this](StatUpgradePanelUI& panel) { TryPurchase(panel); });
            clickTokens_.emplace_back(row.upgradePanel, token);
        }
        if (!row.statMultiplier) continue;
        row.cost = store.GetInt(COST + row.statMultiplier->GetTypeName(), row.cost);
        // The listeners are copied once, so whoever subscribes to OnUpgradePurchased after this
        // point is not told of stat changes.
        row.statMultiplier->OnMultiplierChanged.CopyListenersFrom(OnUpgradePurchased);
    }
    UpdatePanels();
}

void StatsUpgradeManager::OnDestroy() {
    if (currencySystem && moneyToken_ != 0) currencySystem->OnMoneyDecreased.Remove(moneyToken_);
    moneyToken_ = 0;
    for (auto& [panel, token] : clickTokens_) {
        if (panel) panel->OnClicked.Remove(token);
    }
    clickTokens_.clear();
}

// Rows lacking a panel or a stat are skipped and their panels left untouched.
void StatsUpgradeManager::UpdatePanels() {
    SettingsStore& store = engine().store();
    const int32_t playerLevel = store.GetInt(CURRENT_LEVEL_KEY, 0);
    for (const UpgradeType& row : upgrades) {
        if (!row.upgradePanel || !row.statMultiplier) continue;
        StatUpgradePanelUI& panel = *row.upgradePanel;
        // Hidden for good: the shop never shows a panel again once the level hid it.
        if (playerLevel < row.requiredPlayerLevel) panel.gameObject().SetActive(false);

        const int32_t level = store.GetInt(LEVEL + row.statMultiplier->GetTypeName(), 0);
        const float current = row.statMultiplier->Multiplier();
        panel.UpdatePanel(level, row.cost, row.maxLevel, current,
                          current + row.deltaStatMultiplier);
        const bool canPay = currencySystem && currencySystem->HasMoney(row.cost);
        panel.SetInteractable(canPay && level < row.maxLevel);
        // This must follow UpdatePanel, which has just put the numeric price in that label.
        if (level == row.maxLevel) panel.SetMaxText();
    }
}

// The panel identifies its row by address, so each row needs a panel of its own; with a shared one
// the first row would win.
void StatsUpgradeManager::TryPurchase(StatUpgradePanelUI& panelUI) {
    UpgradeType* row = nullptr;
    for (UpgradeType& candidate : upgrades) {
        if (candidate.upgradePanel == &panelUI) {
            row = &candidate;
            break;
        }
    }
    if (!row || !row->statMultiplier || !currencySystem) return;
    // Nothing is stored or changed unless the payment succeeds.
    if (!currencySystem->DecreaseMoney(row->cost)) return;

    SettingsStore& store = engine().store();
    StatMultiplier& stat = *row->statMultiplier;
    const std::string type = stat.GetTypeName();
    const int32_t level = store.GetInt(LEVEL + type, 0) + 1;
    store.SetInt(LEVEL + type, level);
    // With a costMultiplier of 50, the first purchase reaches level 1 and sets the next price to
    // 50 × 2 = 100; fractions are cut off.
    row->cost = Mathf::TruncToInt(row->costMultiplier * static_cast<float>(level + 1));
    stat.IncreaseBy(row->deltaStatMultiplier);
    store.SetInt(COST + type, row->cost);
    PurchaseEventSender::SendUpgradePurchased(engine(), type, level);
    if (!store.HasKey(UPGRADE_FIRST_TIME_KEY)) store.SetInt(UPGRADE_FIRST_TIME_KEY, 1);
    // A refresh set off by the payment itself would still see the old level, price and multiplier,
    // so the panels are drawn again here.
    UpdatePanels();
}

}  // namespace dg
