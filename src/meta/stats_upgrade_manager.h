#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "meta/currency_system.h"
#include "meta/stat_multiplier.h"
#include "meta/stat_upgrade_panel_ui.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"

namespace dg {

// The stat shop: one authored row per stat on sale, each with its panel. Levels and prices
// live in the settings store under "Level" + and "Cost" + the stat's class name.
class StatsUpgradeManager : public Component {
    DG_COMPONENT(StatsUpgradeManager)
public:
    struct UpgradeType {
        Ref<dg::StatMultiplier> statMultiplier;
        Ref<StatUpgradePanelUI> upgradePanel;
        int32_t requiredPlayerLevel = 0;  // hidden while "CurrentLevel" is below it
        int32_t maxLevel = 0;
        int32_t cost = 0;                  // next price; the stored one replaces it at start
        float costMultiplier = 0.0f;       // after reaching level L the price is this × (L + 1)
        float deltaStatMultiplier = 0.0f;  // added to the multiplier per purchase
        std::string name;                  // display name, not read by the shop
    };

    static constexpr const char* LEVEL = "Level";
    static constexpr const char* COST = "Cost";
    static constexpr const char* CURRENT_LEVEL_KEY = "CurrentLevel";
    static constexpr const char* UPGRADE_FIRST_TIME_KEY = "UpgradeFirstTime";

    // Its listeners at start are added to every stat's OnMultiplierChanged.
    Event<StatMultiplier&> OnUpgradePurchased;
    std::vector<UpgradeType> upgrades;
    Ref<CurrencySystem> currencySystem;

    void Start() override;
    void OnDestroy() override;

    // A click on a panel's buy button. Does not test MaxLevel: the button is disabled there.
    void TryPurchase(StatUpgradePanelUI& panelUI);
    // Every payment anywhere (also in the module shop) comes here to refresh the buttons.
    void UpdatePanels();

private:
    EventToken moneyToken_ = 0;
    std::vector<std::pair<Ref<StatUpgradePanelUI>, EventToken>> clickTokens_;
};

}  // namespace dg
