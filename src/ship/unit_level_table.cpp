#include "ship/unit_level_table.h"

namespace dg {

const std::vector<std::vector<UnitUpgradeRow>>* UnitLevelTable::Find(std::string_view kind) const {
    auto it = units.find(kind);
    return it == units.end() ? nullptr : &it->second;
}

namespace {

UnitUpgradeRow ReadRow(const AssetReader& row) {
    UnitUpgradeRow out;
    out.upgradeType =
        row.ReadEnum<UnitUpgradeType>("type", {{"RANGE", UnitUpgradeType::RANGE},
                                               {"TIMER", UnitUpgradeType::TIMER},
                                               {"DAMAGE", UnitUpgradeType::DAMAGE},
                                               {"KNOCKBACK", UnitUpgradeType::KNOCKBACK},
                                               {"MULTIPLIER", UnitUpgradeType::MULTIPLIER},
                                               {"BULLET_RANGE", UnitUpgradeType::BULLET_RANGE},
                                               {"COUNT", UnitUpgradeType::COUNT},
                                               {"SPEED", UnitUpgradeType::SPEED}});
    out.value = row.ReadFloat("value");
    return out;
}

}  // namespace

UnitLevelTable ReadUnitLevelTable(const AssetReader& root) {
    UnitLevelTable table;
    const AssetReader list = root.ReadArray("units");
    for (size_t i = 0; i < list.Size(); ++i) {
        const AssetReader entry = list.At(i);
        std::string kind = entry.ReadString("kind");
        if (table.units.count(kind)) entry.Fail("unit '" + kind + "' is named twice");
        const AssetReader levels = entry.ReadArray("levels");
        if (levels.Size() == 0) levels.Fail("a unit needs at least one level");
        std::vector<std::vector<UnitUpgradeRow>> rows;
        for (size_t l = 0; l < levels.Size(); ++l)
            rows.push_back(levels.At(l).AsList(ReadRow));
        table.units.emplace(std::move(kind), std::move(rows));
    }
    return table;
}

Result<UnitLevelTable> LoadUnitLevelTable(const std::filesystem::path& file) {
    return LoadAsset(file, ReadUnitLevelTable);
}

}  // namespace dg
