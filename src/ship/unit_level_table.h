#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/asset_reader.h"
#include "ship/upgrade_unit.h"

namespace dg {

// The authored parameter rows of every upgradable module kind, by kind identifier: entry i of
// a kind's list holds the rows of level i. Prefab recipes copy them into the kind's
// UpgradeUnit; the level objects come from the recipe itself.
struct UnitLevelTable {
    std::map<std::string, std::vector<std::vector<UnitUpgradeRow>>, std::less<>> units;

    // Null when the kind has no rows.
    const std::vector<std::vector<UnitUpgradeRow>>* Find(std::string_view kind) const;
};

// The name the data files use for a slot ("BULLET_RANGE").
const char* UnitUpgradeTypeName(UnitUpgradeType type);

// {"units": [{"kind": "Tank", "levels": [[{"type": "DAMAGE", "value": 10}, ...], ...]}]}
// Every kind needs at least one level; a kind named twice is an error. Level 0 sets values,
// each slot in its own range (a timer or damage above 0, ...); later levels change them in
// percent, above -100 and at most 1000.
UnitLevelTable ReadUnitLevelTable(const AssetReader& root);
Result<UnitLevelTable> LoadUnitLevelTable(const std::filesystem::path& file);

}  // namespace dg
