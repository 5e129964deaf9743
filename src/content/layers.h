#pragma once

namespace dg {

struct PhysicsSettings;

// The physics layers of the game and which of them touch, written down in one place.
namespace GameLayers {
inline constexpr int kDefault = 0;
inline constexpr int kTeamNone = 8;     // free modules and modules of no craft
inline constexpr int kTeamA = 9;        // the player's craft
inline constexpr int kTeamB = 10;       // opponents' crafts
inline constexpr int kMobs = 11;        // mob handlers
inline constexpr int kBullets = 12;     // bullet records of every shooter
inline constexpr int kCollectable = 13; // orbs, bonuses, chests
inline constexpr int kGridPoint = 14;   // upgrade placement points and level-up markers
inline constexpr int kWater = 15;       // scenery

// Names every layer above and sets the collision matrix:
// - a craft's modules (team A, team B) pick up free modules (team none) and meet each other;
// - mobs touch the modules of every team, bullets and each other's triggers not at all;
// - bullets touch mobs and modules (their own hit test decides whom they hurt);
// - collectables, grid points and water touch nothing: they are found by queries only.
void Apply(PhysicsSettings& settings);
}  // namespace GameLayers

}  // namespace dg
