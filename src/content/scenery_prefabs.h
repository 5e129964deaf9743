#pragma once

#include <vector>

#include "content/craft_prefabs.h"
#include "content/scenery_data.h"

namespace dg {

class GameObject;
class MainModule;
class Prefab;
class Scene;
class Transform;

// What the scenery hangs from.
struct SceneryHooks {
    MainModule* player = nullptr;
    Transform* camera = nullptr;      // the main camera: the storm's lightning hangs in its view
    GameObject* menuPanel = nullptr;  // the pointer hand shows on the menu
};

// The scenery around the play area, built from `data`: the backgrounds (one set each on the
// planet under the sea, the lightning of a storm in the camera's view) with the changer that
// picks one by level, the nine water tiles that follow the craft, the planet, the menu's
// pointer hand and the buoy it can drag.
void AddScenery(Scene& scene, const SceneryData& data, const SceneryHooks& hooks);

// The nine water tiles around the origin (children of the object returned), and the system on
// `craft` that keeps them under it.
GameObject& AddWater(Scene& scene, const SceneryData& data, GameObject& craft);

// The tester's spawner of opponents' crafts and module packs, off until the program enables
// it (its debug keys): F9 an opponent ahead of the craft, F10 a pack of free modules.
struct DebugSpawnerPrefabs {
    std::unique_ptr<Prefab> bot;
    std::unique_ptr<Prefab> pack;
};
DebugSpawnerPrefabs MakeDebugSpawnerPrefabs(std::vector<PlacedModule> botModules,
                                            std::vector<const Prefab*> packModules,
                                            std::vector<std::string> names);
void AddDebugSpawner(Scene& scene, const DebugSpawnerPrefabs& prefabs, MainModule& player);

}  // namespace dg
