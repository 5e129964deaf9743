/*
 * Gives the two combat teams fixed numbers, with zero meaning none.
 */
#pragma once

#include <cstdint>

namespace dg {

enum class CombatTeam : int32_t { None = 0, TeamA = 1, TeamB = 2 };

}  // namespace dg
