#include "content/layers.h"

#include "platform/physics/physics_settings.h"

namespace dg::GameLayers {

void Apply(PhysicsSettings& s) {
    s.SetLayerName(kTeamNone, "TeamNone");
    s.SetLayerName(kTeamA, "TeamA");
    s.SetLayerName(kTeamB, "TeamB");
    s.SetLayerName(kMobs, "Mobs");
    s.SetLayerName(kBullets, "Bullets");
    s.SetLayerName(kCollectable, "Collectable");
    s.SetLayerName(kGridPoint, "GridPoint");
    s.SetLayerName(kWater, "Water");
    s.SetLayerName(kPlayerBullets, "PlayerBullets");
    s.SetLayerName(kMobBullets, "MobBullets");

    for (int a = 0; a < PhysicsSettings::kLayerCount; ++a) {
        for (int b = 0; b < PhysicsSettings::kLayerCount; ++b) s.SetLayerCollision(a, b, false);
    }
    const int teams[] = {kTeamNone, kTeamA, kTeamB};
    for (int a : teams) {
        for (int b : teams) s.SetLayerCollision(a, b, true);
        s.SetLayerCollision(a, kMobs, true);
        s.SetLayerCollision(a, kBullets, true);
    }
    s.SetLayerCollision(kMobs, kBullets, true);
    s.SetLayerCollision(kPlayerBullets, kMobs, true);
    s.SetLayerCollision(kPlayerBullets, kTeamB, true);
    s.SetLayerCollision(kMobBullets, kTeamA, true);
    s.SetLayerCollision(kMobBullets, kTeamB, true);
    s.SetLayerCollision(kDefault, kDefault, true);
}

}  // namespace dg::GameLayers
