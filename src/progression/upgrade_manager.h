#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "meta/currency_system.h"
#include "meta/upgrade_panel_ui.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/object.h"
#include "progression/upgrade_data.h"

namespace dg {

class StartModuleSystem;

// The module upgrade shop: one row per start module (in the same order), each with its
// panel, selling the next level of that module. Levels and prices live in the settings store
// under "LevelUpgrade" + and "CostUpgrade" + the kind identifier. Set up by the start-module
// system (Initialize), which also receives the levels.
class UpgradeManager : public Component {
    DG_COMPONENT(UpgradeManager)
public:
    struct UpgradeType {
        const UpgradeData* upgradeData = nullptr;  // filled in by Initialize
        int32_t maxLevel = 0;                      // computed by Initialize
        Ref<UpgradePanelUI> upgradePanel;
        int32_t cost = 0;             // next price; the stored one replaces it at start
        float costMultiplier = 0.0f;  // after reaching level L the price is this × (L + 1)
    };

    static constexpr const char* LEVEL = "Level";
    static constexpr const char* COST = "Cost";
    static constexpr const char* UPGRADE = "Upgrade";
    static constexpr const char* UPGRADE_FIRST_TIME_KEY = "UpgradeFirstTime";
    static constexpr const char* HAS_MONEY = "HasMoney";  // the attention animator's flag

    Ref<StartModuleSystem> startModuleSystem;
    std::vector<UpgradeType> upgrades;
    Ref<CurrencySystem> currencySystem;

    void OnDestroy() override;

    // `upgradeData[i]` is row i's card; a row without one stays out of the shop. `levelCounts[i]`
    // is the number of levels of that kind's unit.
    void Initialize(const std::vector<const UpgradeData*>& upgradeData,
                    const std::vector<int32_t>& levelCounts);
    // A click on a panel's buy button. Does not test MaxLevel: the button is disabled there.
    void TryPurchase(UpgradePanelUI& panelUI);
    void UpdatePanels();
    // Lights the menu's attention marks while the chosen module's next level is affordable.
    void CheckMoney();

    int32_t Level(const UpgradeType& row) const;

private:
    std::vector<EventToken> moneyTokens_;
    std::vector<std::pair<Ref<UpgradePanelUI>, EventToken>> clickTokens_;
};

}  // namespace dg
