/*
 * Tracks a unit's level: a change swaps the visible look first, then sends listeners the
 * parameters computed for that level. Start does the same for the initial level, so a listener
 * added later misses those first values. The marker methods show or hide the level-up prompt and
 * leave the level alone.
 */
#include "progression/upgrade_unit.h"

#include <algorithm>

#include "platform/ui/text.h"

namespace dg {

void UpgradeUnit::Start() {
    const UpgradeParams p = GetParamsByLevel(_upgradeLevel);
    LevelActivate();
    OnUnitUpgrade.Invoke(p);
}

UpgradeParams UpgradeUnit::GetParamsByLevel(int level) const {
    UpgradeParams params{};
    if (_upgradeParams.empty()) return params;
    for (const UnitUpgradeRow& row : _upgradeParams[0].Params)
        params[static_cast<size_t>(row.GetIndex())] = row.Value();
    const int last = std::min(level, GetMaxLevel() - 1);
    // Level 0 holds absolute values and later rows hold percentages that compound: 100 with rows
    // of 10 and 20 gives 110, then 132. A parameter missing from level 0 stays zero.
    for (int i = 1; i <= last; ++i) {
        for (const UnitUpgradeRow& row : _upgradeParams[static_cast<size_t>(i)].Params) {
            float& slot = params[static_cast<size_t>(row.GetIndex())];
            slot = slot * (1.0f + row.Value() / 100.0f);
        }
    }
    return params;
}

bool UpgradeUnit::Upgrade() {
    if (!HasUpgrades()) return false;
    ++_upgradeLevel;
    return Apply();
}

bool UpgradeUnit::Upgrade(int level) {
    // The inner max keeps the upper bound from dropping below 0, since std::clamp needs ordered
    // bounds.
    _upgradeLevel = std::clamp(level, 0, std::max(0, GetMaxLevel() - 1));
    return Apply();
}

bool UpgradeUnit::Apply() {
    LevelActivate();
    OnUnitUpgrade.Invoke(GetParamsByLevel(_upgradeLevel));
    return HasUpgrades();
}

void UpgradeUnit::LevelActivate() {
    for (const UnitUpgradeParams& level : _upgradeParams) {
        if (GameObject* look = level.ObjectLevel.get()) look->SetActive(false);
    }
    if (_upgradeLevel < 0 || _upgradeLevel >= GetMaxLevel()) return;
    if (GameObject* look = _upgradeParams[static_cast<size_t>(_upgradeLevel)].ObjectLevel.get())
        look->SetActive(true);
}

void UpgradeUnit::ActivateLevelUpObject() {
    if (HasUpgrades()) {
        if (GameObject* marker = _levelUpObject.get()) marker->SetActive(true);
    }
    if (Text* label = _levelText.get()) label->text = "Level " + std::to_string(_upgradeLevel + 1);
}

void UpgradeUnit::DeactivateLevelUpObject() {
    if (GameObject* marker = _levelUpObject.get()) marker->SetActive(false);
}

}  // namespace dg
