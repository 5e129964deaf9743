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
        if (row.UpgradePanel) {
            EventToken token = row.UpgradePanel->OnClicked.Add(
                [this](StatUpgradePanelUI& panel) { TryPurchase(panel); });
            clickTokens_.emplace_back(row.UpgradePanel, token);
        }
        if (!row.StatMultiplier) continue;
        row.Cost = store.GetInt(COST + row.StatMultiplier->GetTypeName(), row.Cost);
        row.StatMultiplier->OnMultiplierChanged.CopyListenersFrom(OnUpgradePurchased);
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

void StatsUpgradeManager::UpdatePanels() {
    SettingsStore& store = engine().store();
    const int32_t playerLevel = store.GetInt(CURRENT_LEVEL_KEY, 0);
    for (const UpgradeType& row : upgrades) {
        if (!row.UpgradePanel || !row.StatMultiplier) continue;
        StatUpgradePanelUI& panel = *row.UpgradePanel;
        // Hidden for good: the shop never shows a panel again once the level hid it.
        if (playerLevel < row.RequiredPlayerLevel) panel.gameObject().SetActive(false);

        const int32_t level = store.GetInt(LEVEL + row.StatMultiplier->GetTypeName(), 0);
        const float current = row.StatMultiplier->Multiplier();
        panel.UpdatePanel(level, row.Cost, row.MaxLevel, current,
                          current + row.DeltaStatMultiplier);
        const bool canPay = currencySystem && currencySystem->HasMoney(row.Cost);
        panel.SetInteractable(canPay && level < row.MaxLevel);
        if (level == row.MaxLevel) panel.SetMaxText();
    }
}

void StatsUpgradeManager::TryPurchase(StatUpgradePanelUI& panelUI) {
    UpgradeType* row = nullptr;
    for (UpgradeType& candidate : upgrades) {
        if (candidate.UpgradePanel == &panelUI) {
            row = &candidate;
            break;
        }
    }
    if (!row || !row->StatMultiplier || !currencySystem) return;
    if (!currencySystem->DecreaseMoney(row->Cost)) return;

    SettingsStore& store = engine().store();
    StatMultiplier& stat = *row->StatMultiplier;
    const std::string type = stat.GetTypeName();
    const int32_t level = store.GetInt(LEVEL + type, 0) + 1;
    store.SetInt(LEVEL + type, level);
    row->Cost = Mathf::TruncToInt(row->CostMultiplier * static_cast<float>(level + 1));
    stat.IncreaseBy(row->DeltaStatMultiplier, "");
    store.SetInt(COST + type, row->Cost);
    PurchaseEventSender::SendUpgradePurchased(engine(), type, level);
    if (!store.HasKey(UPGRADE_FIRST_TIME_KEY)) store.SetInt(UPGRADE_FIRST_TIME_KEY, 1);
    UpdatePanels();
}

}  // namespace dg
