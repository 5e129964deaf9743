#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/game_object.h"
#include "platform/scene/object.h"
#include "ship/unit_upgrade_type.h"

namespace dg {

class Text;

// One authored row of a level: the parameter it sets and its value (absolute at level 0, a
// change in percent at every later level).
struct UnitUpgradeRow {
    UnitUpgradeType upgradeType = UnitUpgradeType::RANGE;
    float value = 0.0f;

    int GetIndex() const { return static_cast<int>(upgradeType); }
    float Value() const { return value; }
};

// One level of a unit: the look shown at that level and its rows.
struct UnitUpgradeParams {
    Ref<GameObject> objectLevel;
    std::vector<UnitUpgradeRow> params;
};

// The levels of one module: its kind identifier, its current level, every level's rows and
// look, and the announcement of the module's parameters whenever the level is set.
//
// Listeners of OnUnitUpgrade subscribe when their object is created (Awake), before this
// unit's Start, which makes the first announcement.
class UpgradeUnit : public Component {
    DG_COMPONENT(UpgradeUnit)
public:
    Ref<GameObject> levelUpObject;  // the level-up marker (holds the tap target)
    Ref<Text> levelText;
    std::vector<UnitUpgradeParams> upgradeParams;  // entry i describes level i
    std::string upgradeType;                       // the kind identifier
    int32_t upgradeLevel = 0;

    Event<const UpgradeParams&> OnUnitUpgrade;

    const std::string& UpgradeType() const { return upgradeType; }
    void SetUpgradeType(std::string type) { upgradeType = std::move(type); }
    int32_t Level() const { return upgradeLevel; }

    void Start() override;

    // Level 0's rows as values, every later level's rows compounded on top as percentages.
    UpgradeParams GetParamsByLevel(int level) const;
    // Raises the level by one; true while a further level remains. Past the last level the
    // unit stays where it is and announces nothing.
    bool Upgrade();
    // Sets the level (kept within the unit's levels); true while a further level remains.
    bool Upgrade(int level);
    bool HasUpgrades() const { return upgradeLevel + 1 < GetMaxLevel(); }
    int GetMaxLevel() const { return static_cast<int>(upgradeParams.size()); }
    // Shows the current level's object only.
    void LevelActivate();
    void ActivateLevelUpObject();
    void DeactivateLevelUpObject();

private:
    bool Apply();
};

}  // namespace dg
