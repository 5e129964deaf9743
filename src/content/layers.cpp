/*
 * Fills a PhysicsSettings with the layer names and the pairs of layers that may touch. Everything
 * is switched off first and the wanted pairs are switched on after, so the clearing loop must stay
 * ahead of them.
 */
#include "content/layers.h"

#include "platform/physics/physics_settings.h"

namespace dg::GameLayers {

void Apply(PhysicsSettings& s) {
    s.SetLayerName(TEAM_NONE, "TeamNone");
    s.SetLayerName(TEAM_A, "TeamA");
    s.SetLayerName(TEAM_B, "TeamB");
    s.SetLayerName(MOBS, "Mobs");
    s.SetLayerName(BULLETS, "Bullets");
    s.SetLayerName(COLLECTABLE, "Collectable");
    s.SetLayerName(GRID_POINT, "GridPoint");
    s.SetLayerName(WATER, "Water");
    s.SetLayerName(PLAYER_BULLETS, "PlayerBullets");
    s.SetLayerName(MOB_BULLETS, "MobBullets");
    s.SetLayerName(GUARDS, "Guards");

    for (int a = 0; a < PhysicsSettings::LAYER_COUNT; ++a) {
        for (int b = 0; b < PhysicsSettings::LAYER_COUNT; ++b)
            s.SetLayerCollision(a, b, false);
    }
    const int teams[] = {TEAM_NONE, TEAM_A, TEAM_B};
    for (int a : teams) {
        for (int b : teams)
            s.SetLayerCollision(a, b, true);
        s.SetLayerCollision(a, MOBS, true);
        s.SetLayerCollision(a, BULLETS, true);
    }
    // Free modules (TEAM_NONE) appear in none of the bullet-record pairs below, so both kinds of
    // bullet record pass through them.
    s.SetLayerCollision(MOBS, BULLETS, true);
    s.SetLayerCollision(PLAYER_BULLETS, MOBS, true);
    s.SetLayerCollision(PLAYER_BULLETS, TEAM_B, true);
    s.SetLayerCollision(MOB_BULLETS, TEAM_A, true);
    s.SetLayerCollision(MOB_BULLETS, TEAM_B, true);
    s.SetLayerCollision(GUARDS, MOBS, true);
    s.SetLayerCollision(GUARDS, BULLETS, true);
    s.SetLayerCollision(GUARDS, MOB_BULLETS, true);
    // The default layer meets nothing but itself: an object whose layer was never set is not
    // touched by craft, mobs or shots.
    s.SetLayerCollision(DEFAULT, DEFAULT, true);
}

}  // namespace dg::GameLayers
