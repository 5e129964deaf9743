#pragma once

namespace dg {

struct PhysicsSettings;

// The physics layers of the game and which of them touch, written down in one place.
namespace GameLayers {
inline constexpr int DEFAULT = 0;
inline constexpr int TEAM_NONE = 8;        // free modules and modules of no craft
inline constexpr int TEAM_A = 9;           // the player's craft
inline constexpr int TEAM_B = 10;          // opponents' crafts
inline constexpr int MOBS = 11;            // mob handlers
inline constexpr int BULLETS = 12;         // boss shots (they hurt modules only, by their own test)
inline constexpr int COLLECTABLE = 13;     // orbs, bonuses, chests
inline constexpr int GRID_POINT = 14;      // upgrade placement points and level-up markers
inline constexpr int WATER = 15;           // scenery
inline constexpr int PLAYER_BULLETS = 16;  // bullet records fired by the player's craft
inline constexpr int MOB_BULLETS = 17;     // bullet records fired by mobs
inline constexpr int GUARDS = 18;          // the player's guards: they meet mobs and enemy shots

// Names every layer above and sets the collision matrix:
// - a craft's modules (team A, team B) pick up free modules (team none) and meet each other;
// - mobs touch the modules of every team, bullets and each other's triggers not at all;
// - boss shots touch mobs and modules (their own hit test decides whom they hurt);
// - the player's bullets touch mobs and opponents' modules, never the player's own craft: a
//   shot starts inside its gun's trigger volume and would hit its own module at once;
// - mob bullets touch the modules of both teams and no mob (they start inside the shooter);
// - guards touch mobs, boss shots and mob bullets (they block shots, never the player's own);
// - collectables, grid points and water touch nothing: they are found by queries only.
void Apply(PhysicsSettings& settings);
}  // namespace GameLayers

}  // namespace dg
