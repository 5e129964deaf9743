/*
 * Sells module levels for money and keeps each level and next price in the settings store.
 * Initialize must come first: it pairs rows with cards, loads prices and passes the stored levels
 * to the start-module system. After that a click runs TryPurchase, and purchases and money events
 * alike end in UpdatePanels, which redraws the rows and refreshes the menu marks.
 */
#include "progression/upgrade_manager.h"

#include <string>

#include "analytics/analytic_level_event.h"
#include "analytics/purchase_event_sender.h"
#include "interface/global_ui.h"
#include "platform/math/mathf.h"
#include "platform/render/animator.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/store/settings_store.h"
#include "platform/ui/image.h"
#include "progression/start_module_system.h"

namespace dg {

namespace {

// The card's name is part of the key, so renaming a card loses its saved level and price.
std::string LevelKey(const UpgradeData& card) {
    return std::string(UpgradeManager::LEVEL) + UpgradeManager::UPGRADE + card.name;
}

std::string CostKey(const UpgradeData& card) {
    return std::string(UpgradeManager::COST) + UpgradeManager::UPGRADE + card.name;
}

}  // namespace

int32_t UpgradeManager::Level(const UpgradeType& row) const {
    return row.upgradeData ? engine().store().GetInt(LevelKey(*row.upgradeData), 0) : 0;
}

void UpgradeManager::Initialize(const std::vector<const UpgradeData*>& upgradeData,
                                const std::vector<int32_t>& levelCounts) {
    // A repeated Initialize does not subscribe again. OnDestroy relies on this order: token 0 is
    // for decreases, token 1 for collections.
    if (currencySystem && moneyTokens_.empty()) {
        moneyTokens_.push_back(currencySystem->OnMoneyDecreased.Add([this] { UpdatePanels(); }));
        moneyTokens_.push_back(currencySystem->OnMoneyCollected.Add([this] { UpdatePanels(); }));
    }
    SettingsStore& store = engine().store();
    for (size_t i = 0; i < upgrades.size(); ++i) {
        UpgradeType& row = upgrades[i];
        row.upgradeData = i < upgradeData.size() ? upgradeData[i] : nullptr;
        if (!row.upgradeData) continue;
        const int32_t levels = i < levelCounts.size() ? levelCounts[i] : 1;
        // Levels count from 0, so a unit with four levels has the maximum 3 and allows three
        // purchases.
        row.maxLevel = Mathf::Max(0, levels - 1);
        if (row.upgradePanel) {
            const EventToken token = row.upgradePanel->OnClicked.Add(
                [this](UpgradePanelUI& panel) { TryPurchase(panel); });
            clickTokens_.emplace_back(row.upgradePanel, token);
        }
        // The authored price serves as the default until a purchase has stored one.
        row.cost = store.GetInt(CostKey(*row.upgradeData), row.cost);
        if (startModuleSystem) startModuleSystem->SetModuleLevel(row.upgradeData->name, Level(row));
    }
    UpdatePanels();
}

void UpgradeManager::OnDestroy() {
    if (currencySystem && moneyTokens_.size() == 2) {
        currencySystem->OnMoneyDecreased.Remove(moneyTokens_[0]);
        currencySystem->OnMoneyCollected.Remove(moneyTokens_[1]);
    }
    moneyTokens_.clear();
    for (auto& [panel, token] : clickTokens_) {
        // A panel may be gone before this component, so its reference is tested first.
        if (panel) panel->OnClicked.Remove(token);
    }
    clickTokens_.clear();
}

void UpgradeManager::UpdatePanels() {
    for (const UpgradeType& row : upgrades) {
        if (!row.upgradePanel || !row.upgradeData) continue;
        UpgradePanelUI& panel = *row.upgradePanel;
        const int32_t level = Level(row);
        panel.UpdatePanel(level, row.cost, row.maxLevel);
        const bool canPay = currencySystem && currencySystem->HasMoney(row.cost);
        // Greying the button out here is what stops sales at the maximum level.
        panel.SetInteractable(canPay && level < row.maxLevel);
        if (level >= row.maxLevel) panel.SetMaxText();
        panel.SetName(row.upgradeData->name);
        panel.SetDescription(row.upgradeData->description);
        panel.SetPicture(row.upgradeData->picture);
    }
    CheckMoney();
}

void UpgradeManager::CheckMoney() {
    if (!startModuleSystem || !currencySystem) return;
    // The chosen start module's index is used directly as a row index, so both lists must keep the
    // same order.
    const int32_t i = startModuleSystem->CurrentModule();
    if (i < 0 || i >= static_cast<int32_t>(upgrades.size())) return;
    // The maximum level is not considered: the marks say the coins would cover it.
    const bool hasMoney = currencySystem->HasMoney(upgrades[static_cast<size_t>(i)].cost);
    GlobalUI* ui = scene().Service<GlobalUI>();
    if (!ui) return;
    if (ui->openTowerAnimator) ui->openTowerAnimator->SetBool(HAS_MONEY, hasMoney);
    if (ui->attentionImage) ui->attentionImage->gameObject().SetActive(hasMoney);
}

void UpgradeManager::TryPurchase(UpgradePanelUI& panelUI) {
    UpgradeType* row = nullptr;
    for (UpgradeType& candidate : upgrades) {
        if (candidate.upgradePanel == &panelUI) {
            row = &candidate;
            break;
        }
    }
    if (!row || !row->upgradeData || !currencySystem) return;
    // Payment comes before any change, so a refused one leaves level and price alone. Panels
    // redrawn by the money event still show the old values, which the last UpdatePanels call
    // corrects.
    if (!currencySystem->DecreaseMoney(row->cost)) return;

    SettingsStore& store = engine().store();
    const UpgradeData& card = *row->upgradeData;
    const int32_t level = store.GetInt(LevelKey(card), 0) + 1;
    store.SetInt(LevelKey(card), level);
    // With a multiplier of 12.5, reaching level 2 makes the next price 12.5 × 3 = 37.5, cut to 37.
    row->cost = Mathf::TruncToInt(row->costMultiplier * static_cast<float>(level + 1));
    if (startModuleSystem) startModuleSystem->SetModuleLevel(card.name, level);
    store.SetInt(CostKey(card), row->cost);
    PurchaseEventSender::SendUpgradePurchased(engine(), card.name, level);
    // The stored key limits this event to the first purchase, across sessions too.
    if (!store.HasKey(UPGRADE_FIRST_TIME_KEY)) {
        AnalyticLevelEvent::UpgradingFirstTime(engine());
        store.SetInt(UPGRADE_FIRST_TIME_KEY, 1);
    }
    UpdatePanels();
}

}  // namespace dg
