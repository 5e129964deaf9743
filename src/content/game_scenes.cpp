#include "content/game_scenes.h"

#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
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

void BuildBootScene(Scene& scene) {
    scene.CreateObject("Boot").AddComponent<BootLoader>();
}

// Stand-ins until the real craft and camera rig arrive: a main camera above and behind the
// origin, and a 3 x 3 craft of grey tiles on the 2-unit grid around a blue main tile.
void BuildPlaceholderView(Scene& scene) {
    GameObject& rig = scene.CreateObject("Camera Rig");
    GameObject& cameraObject = scene.CreateObject("Main Camera", &rig.transform());
    cameraObject.SetTag("MainCamera");
    cameraObject.transform().SetPosition({0.0f, 30.0f, -18.0f});
    cameraObject.transform().LookAt(Vector3::zero());
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.backgroundColor = camera.fogColor = Color{0.55f, 0.72f, 0.78f, 1.0f};

    GameObject& craft = scene.CreateObject("Placeholder Craft");
    for (int z = -1; z <= 1; ++z) {
        for (int x = -1; x <= 1; ++x) {
            GameObject& tile = scene.CreateObject("Tile", &craft.transform());
            tile.transform().SetLocalPosition({2.0f * float(x), 0.0f, 2.0f * float(z)});
            const bool main = x == 0 && z == 0;
            const Color color =
                main ? Color{0.2f, 0.45f, 0.9f, 1.0f} : Color{0.7f, 0.72f, 0.75f, 1.0f};
            tile.AddComponent<MeshRenderer>(RenderShape::Box, color, Vector3{1.8f, 0.6f, 1.8f});
        }
    }
}

void BuildGameScene(Scene& scene) {
    scene.CreateObject("World");
    BuildPlaceholderView(scene);
}

}  // namespace

void RegisterGameScenes(Engine& engine) {
    engine.RegisterScene(kBootSceneName, BuildBootScene);
    engine.RegisterScene(kGameSceneName, BuildGameScene);
}

}  // namespace dg
