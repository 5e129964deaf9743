#include "content/game_scenes.h"

#include <memory>

#include "content/game_assembly.h"
#include "content/layers.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/services/log.h"
#include "scenery/debug_spawner.h"
#include "stage/boot_manager.h"

namespace dg {

namespace {

// The boot scene has one job: hand over to the game scene once it is running.
void BuildBootScene(Scene& scene) {
    scene.CreateObject("Boot").AddComponent<BootManager>().sceneToLoad = GAME_SCENE_NAME;
}

}  // namespace

void RegisterGameScenes(Engine& engine, GameSceneOptions options) {
    GameLayers::Apply(engine.physicsSettings());
    // Made once: every load of the game scene uses the same templates.
    auto content = std::make_shared<GameContent>(options.assetDir);
    engine.RegisterScene(BOOT_SCENE_NAME, BuildBootScene);
    engine.RegisterScene(GAME_SCENE_NAME, [content, onError = std::move(options.onError),
                                           debugKeys = options.debugKeys,
                                           stress = options.stressMobs](Scene& scene) {
        std::string error;
        GameCapacities capacities;
        capacities.stressMobs = stress;
        if (AssembleGameScene(scene, *content, error, capacities)) {
            if (auto* spawner = scene.FindObjectOfType<DebugSpawner>())
                spawner->SetEnabled(debugKeys);
            return;
        }
        if (onError) onError(error);
    });
}

}  // namespace dg
