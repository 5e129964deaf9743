/*
 * Works out a module's parameters for its level and announces them. Start and both Upgrade
 * overloads take the same path: show the level's look, then invoke OnUnitUpgrade, so listeners run
 * with the right object already active.
 */
#include "ship/upgrade_unit.h"

#include <algorithm>

#include "platform/ui/text.h"

namespace dg {

void UpgradeUnit::Start() {
    const UpgradeParams p = GetParamsByLevel(upgradeLevel);
    LevelActivate();
    OnUnitUpgrade.Invoke(p);
}

UpgradeParams UpgradeUnit::GetParamsByLevel(int level) const {
    UpgradeParams params{};
    if (upgradeParams.empty()) return params;
    for (const UnitUpgradeRow& row : upgradeParams[0].params)
        params[static_cast<size_t>(row.GetIndex())] = row.Value();
    // A level past the end is capped to the last one, and a negative one skips the loop and gives
    // level 0's values.
    const int last = std::min(level, GetMaxLevel() - 1);
    for (int i = 1; i <= last; ++i) {
        for (const UnitUpgradeRow& row : upgradeParams[static_cast<size_t>(i)].params) {
            float& slot = params[static_cast<size_t>(row.GetIndex())];
            // Percentages compound: 10 with +50 and then +20 gives 15, then 18. A slot that level
            // 0 leaves at 0 stays 0.
            slot = slot * (1.0f + row.Value() / 100.0f);
        }
    }
    return params;
}

bool UpgradeUnit::Upgrade() {
    if (!HasUpgrades()) return false;
    ++upgradeLevel;
    return Apply();
}

bool UpgradeUnit::Upgrade(int level) {
    // The inner max keeps the upper bound at 0 for a unit without levels; -1 would lie below the
    // lower bound, which std::clamp does not allow.
    upgradeLevel = std::clamp(level, 0, std::max(0, GetMaxLevel() - 1));
    return Apply();
}

bool UpgradeUnit::Apply() {
    LevelActivate();
    OnUnitUpgrade.Invoke(GetParamsByLevel(upgradeLevel));
    return HasUpgrades();
}

void UpgradeUnit::LevelActivate() {
    for (const UnitUpgradeParams& level : upgradeParams) {
        if (GameObject* look = level.objectLevel.get()) look->SetActive(false);
    }
    if (upgradeLevel < 0 || upgradeLevel >= GetMaxLevel()) return;
    if (GameObject* look = upgradeParams[static_cast<size_t>(upgradeLevel)].objectLevel.get())
        look->SetActive(true);
}

void UpgradeUnit::ActivateLevelUpObject() {
    if (HasUpgrades()) {
        if (GameObject* marker = levelUpObject.get()) marker->SetActive(true);
    }
    if (Text* label = levelText.get()) label->text = "Level " + std::to_string(upgradeLevel + 1);
}

void UpgradeUnit::DeactivateLevelUpObject() {
    if (GameObject* marker = levelUpObject.get()) marker->SetActive(false);
    // The label is for the choice only: left up, neighbours' labels ran into each other
    // ("Level 1Level 1"), and the pips on the plate show the level in play.
    if (Text* label = levelText.get()) label->text.clear();
}

}  // namespace dg
