#include "content/game_scenes.h"

#include "platform/scene/engine.h"
#include "platform/scene/scene.h"

namespace dg {

namespace {

// The boot scene has one job: hand over to the game scene once it is running.
class BootLoader : public Component {
    DG_COMPONENT(BootLoader)
public:
    void Start() override { engine().LoadScene(kGameSceneName); }
};

void BuildBootScene(Scene& scene) { scene.CreateObject("Boot").AddComponent<BootLoader>(); }

void BuildGameScene(Scene& scene) { scene.CreateObject("World"); }

}  // namespace

void RegisterGameScenes(Engine& engine) {
    engine.RegisterScene(kBootSceneName, BuildBootScene);
    engine.RegisterScene(kGameSceneName, BuildGameScene);
}

}  // namespace dg
