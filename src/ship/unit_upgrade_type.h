#pragma once

#include <array>
#include <cstdint>

namespace dg {

// Which parameter an upgrade row sets; the value is the parameter's slot in the array a unit
// announces.
// The data files write these names ("BULLET_RANGE"), so they keep their capitals.
// NOLINTBEGIN(readability-identifier-naming)
enum class UnitUpgradeType : int32_t {
    RANGE = 0,
    TIMER = 1,
    DAMAGE = 2,
    KNOCKBACK = 3,
    MULTIPLIER = 4,
    BULLET_RANGE = 5,
    COUNT = 6,
    SPEED = 7,
};
// NOLINTEND(readability-identifier-naming)

inline constexpr int UNIT_UPGRADE_SLOTS = 8;

// The parameters of one level, one slot per UnitUpgradeType.
using UpgradeParams = std::array<float, UNIT_UPGRADE_SLOTS>;

constexpr float Slot(const UpgradeParams& params, UnitUpgradeType type) {
    return params[static_cast<size_t>(type)];
}

}  // namespace dg
