/*
 * Reads the authored upgrade rows of each module kind into a map and finds them again by kind.
 * LoadUnitLevelTable passes ReadUnitLevelTable to LoadAsset; that function walks the "units"
 * array, and ReadRow turns each authored row into a slot and a value. The position of a level in
 * its array decides how its rows are checked: the first is held to the range of its slot, the
 * later ones to the shared percent range.
 */
#include "ship/unit_level_table.h"

#include "platform/assets/asset_ranges.h"

namespace dg {

const std::vector<std::vector<UnitUpgradeRow>>* UnitLevelTable::Find(std::string_view kind) const {
    // The map compares with std::less<>, so a string_view is looked up without building a string.
    // The pointer returned leads into the table and lasts no longer than it.
    auto it = units.find(kind);
    return it == units.end() ? nullptr : &it->second;
}

const char* UnitUpgradeTypeName(UnitUpgradeType type) {
    switch (type) {
        case UnitUpgradeType::RANGE:
            return "RANGE";
        case UnitUpgradeType::TIMER:
            return "TIMER";
        case UnitUpgradeType::DAMAGE:
            return "DAMAGE";
        case UnitUpgradeType::KNOCKBACK:
            return "KNOCKBACK";
        case UnitUpgradeType::MULTIPLIER:
            return "MULTIPLIER";
        case UnitUpgradeType::BULLET_RANGE:
            return "BULLET_RANGE";
        case UnitUpgradeType::COUNT:
            return "COUNT";
        case UnitUpgradeType::SPEED:
            return "SPEED";
    }
    // Reached only by a number cast to the enum that matches no case.
    return "?";
}

namespace {

// Level 0 sets a value, so each slot has its own range; zero is refused where it stops the
// unit working (a timer of 0 fires every frame, no damage never kills).
FloatRange BaseRange(UnitUpgradeType type) {
    switch (type) {
        case UnitUpgradeType::RANGE:
        case UnitUpgradeType::BULLET_RANGE:
            // The third field shuts out the lower bound: 0 is refused here, 500 is accepted.
            return {0.0f, 500.0f, true};
        case UnitUpgradeType::TIMER:
            return {0.0f, 3600.0f, true};
        case UnitUpgradeType::DAMAGE:
            return {0.0f, 1e6f, true};
        case UnitUpgradeType::KNOCKBACK:
            // Without the flag the lower bound is allowed, so a knockback of 0 passes.
            return {0.0f, 100.0f};
        case UnitUpgradeType::MULTIPLIER:
        case UnitUpgradeType::SPEED:
            return {0.0f, 1000.0f, true};
        case UnitUpgradeType::COUNT:
            return {1.0f, 1000.0f};
    }
    return {0.0f, 0.0f};
}

// Later levels change the value in percent; down by 100 or more would bring it to 0 or below.
constexpr FloatRange PERCENT{-100.0f, 1000.0f, true};

UnitUpgradeRow ReadRow(const AssetReader& row, bool base) {
    UnitUpgradeRow out;
    // The slot is read first because the range for a level 0 value depends on it.
    out.upgradeType =
        row.ReadEnum<UnitUpgradeType>("type", {{"RANGE", UnitUpgradeType::RANGE},
                                               {"TIMER", UnitUpgradeType::TIMER},
                                               {"DAMAGE", UnitUpgradeType::DAMAGE},
                                               {"KNOCKBACK", UnitUpgradeType::KNOCKBACK},
                                               {"MULTIPLIER", UnitUpgradeType::MULTIPLIER},
                                               {"BULLET_RANGE", UnitUpgradeType::BULLET_RANGE},
                                               {"COUNT", UnitUpgradeType::COUNT},
                                               {"SPEED", UnitUpgradeType::SPEED}});
    // A DAMAGE value of 0 is refused at level 0 but accepted at a later level, where it means no
    // change.
    out.value = ReadFloatIn(row, "value", base ? BaseRange(out.upgradeType) : PERCENT);
    return out;
}

}  // namespace

UnitLevelTable ReadUnitLevelTable(const AssetReader& root) {
    UnitLevelTable table;
    const AssetReader list = root.ReadArray("units");
    for (size_t i = 0; i < list.Size(); ++i) {
        const AssetReader entry = list.At(i);
        std::string kind = entry.ReadString("kind");
        // Checked before the emplace below, which would keep the first entry and silently drop the
        // second.
        if (table.units.count(kind)) entry.Fail("unit '" + kind + "' is named twice");
        const AssetReader levels = entry.ReadArray("levels");
        if (levels.Size() == 0) levels.Fail("a unit needs at least one level");
        std::vector<std::vector<UnitUpgradeRow>> rows;
        for (size_t l = 0; l < levels.Size(); ++l) {
            // `base` is true for the first level alone.
            rows.push_back(levels.At(l).AsList(
                [base = l == 0](const AssetReader& row) { return ReadRow(row, base); }));
        }
        table.units.emplace(std::move(kind), std::move(rows));
    }
    return table;
}

Result<UnitLevelTable> LoadUnitLevelTable(const std::filesystem::path& file) {
    return LoadAsset(file, ReadUnitLevelTable);
}

}  // namespace dg
