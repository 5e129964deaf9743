#pragma once

namespace dg {

// The kinds that hurt mobs, named as the upgrade cards name the modules (and the bomb bonus):
// the run's damage and kills are counted under these (CombatLedger).
namespace WeaponKind {
inline constexpr const char* FORWARD_TURRET = "ForwardTurret";
inline constexpr const char* ROCKET = "Rocket";
inline constexpr const char* STORMTROOPER = "Stormtrooper";
inline constexpr const char* TANK = "Tank";
inline constexpr const char* FLAME_THROWER = "FlameThrower";
inline constexpr const char* GUARD = "Guard";
inline constexpr const char* AIRCRAFT = "Aircraft";
inline constexpr const char* FORCE_FIELD = "ForceField";
inline constexpr const char* BOMB = "Bomb";
}  // namespace WeaponKind

}  // namespace dg
