#include "content/scenery_prefabs.h"

#include <cmath>
#include <string>

#include "content/layers.h"
#include "content/pointer_prefabs.h"
#include "platform/math/mathf.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/animator.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/prefab.h"
#include "platform/scene/scene.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "scenery/bg_changer.h"
#include "scenery/debug_spawner.h"
#include "scenery/finger_taker.h"
#include "scenery/hand_creative.h"
#include "scenery/lightning_effect.h"
#include "scenery/planet_controller.h"
#include "scenery/sea_look.h"
#include "scenery/water_move_system.h"
#include "scenery/water_part.h"
#include "ship/main_module.h"

namespace dg {

namespace {

// Shows another object exactly while its own is active: the storm's lightning hangs in the
// camera's view, away from its background set on the planet, yet comes and goes with it.
class ActiveWith : public Component {
    DG_COMPONENT(ActiveWith)
public:
    Ref<GameObject> other;
    void OnEnable() override {
        if (other) other->SetActive(true);
    }
    void OnDisable() override {
        if (other) other->SetActive(false);
    }
};

// Lays a pack of free modules around where it was put, then goes.
class ScatterPack : public Component {
    DG_COMPONENT(ScatterPack)
public:
    std::vector<const Prefab*> modules;
    void Start() override {
        const Vector3 at = transform().Position();
        for (size_t i = 0; i < modules.size(); ++i) {
            const float a = 2.0f * Mathf::PI * static_cast<float>(i) /
                            static_cast<float>(std::max<size_t>(modules.size(), 1));
            if (modules[i])
                PlaceFreeModule(scene(), *modules[i],
                                at + Vector3{std::cos(a) * 4.0f, 0.0f, std::sin(a) * 4.0f},
                                static_cast<float>(i) * 53.0f);
        }
        scene().Destroy(&gameObject());
    }
};

void Shape(GameObject& go, RenderShape shape, Color color, Vector3 size, Vector3 offset,
           float emissive = 0.0f) {
    go.AddComponent<MeshRenderer>(shape, color, size, offset).emissive = emissive;
}

// One prop standing on the planet's surface (local y up is out of the planet).
void AddProp(GameObject& go, SceneryProps kind, int index) {
    const float v = 0.75f + 0.5f * static_cast<float>((index * 37) % 11) / 10.0f;  // size
    switch (kind) {
        case SceneryProps::None:
            break;
        case SceneryProps::Rocks:
            Shape(go, RenderShape::Sphere, {0.42f, 0.42f, 0.45f, 1.0f},
                  Vector3{3.2f, 1.6f, 2.6f} * v, {0.0f, 0.2f, 0.0f});
            Shape(go, RenderShape::Sphere, {0.52f, 0.5f, 0.5f, 1.0f}, Vector3{1.6f, 1.2f, 1.4f} * v,
                  {1.2f * v, 0.3f, 0.6f * v});
            break;
        case SceneryProps::Ice:
            Shape(go, RenderShape::Box, {0.9f, 0.95f, 1.0f, 1.0f}, Vector3{3.4f, 1.4f, 2.6f} * v,
                  {0.0f, 0.3f, 0.0f});
            Shape(go, RenderShape::Cone, {0.82f, 0.9f, 0.98f, 1.0f}, Vector3{2.0f, 2.2f, 2.0f} * v,
                  {0.4f, 1.4f * v, 0.2f});
            break;
        case SceneryProps::Buoys:
            Shape(go, RenderShape::Cylinder, {0.85f, 0.25f, 0.2f, 1.0f}, {0.9f, 1.6f, 0.9f},
                  {0.0f, 0.6f, 0.0f});
            Shape(go, RenderShape::Sphere, {1.0f, 0.85f, 0.45f, 1.0f}, Vector3::One() * 0.45f,
                  {0.0f, 1.6f, 0.0f}, 1.0f);
            break;
        case SceneryProps::Reeds:
            for (int i = 0; i < 3; ++i) {
                const float x = 0.5f * static_cast<float>(i - 1);
                Shape(go, RenderShape::Cone, {0.3f, 0.55f, 0.25f, 1.0f},
                      {0.35f, 2.2f * v - 0.3f * static_cast<float>(i), 0.35f},
                      {x, 0.8f * v, 0.3f * static_cast<float>(i % 2)});
            }
            break;
    }
}

// The props of one background, spread evenly over the planet (a Fibonacci sphere).
GameObject& BuildSet(Scene& scene, const BackgroundLook& look, const SceneryData& data,
                     Transform& planet) {
    GameObject& set = scene.CreateObject(look.name.c_str(), &planet);
    set.SetActive(false);
    auto& sea = set.AddComponent<SeaLook>();
    sea.deepColor = look.seaDeep;
    sea.crestColor = look.seaCrest;
    const int n = look.props == SceneryProps::None ? 0 : data.planetProps;
    const float golden = Mathf::PI * (3.0f - std::sqrt(5.0f));
    for (int i = 0; i < n; ++i) {
        const float y = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
        const float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
        const float a = golden * static_cast<float>(i);
        const Vector3 out{r * std::cos(a), y, r * std::sin(a)};
        GameObject& prop = scene.CreateObject("Prop", &set.transform());
        prop.transform().SetLocalPosition(out * data.planetRadius);
        prop.transform().SetLocalRotation(
            Quaternion::FromToRotation(Vector3::Up(), out) *
            Quaternion::Euler(0.0f, static_cast<float>(i) * 47.0f, 0.0f));
        AddProp(prop, look.props, i);
    }
    return set;
}

// A crackle of lightning high in the view, in front of everything else, seen only in a storm:
// four jagged arms of unequal length, so each quarter turn of a flicker shows another shape.
GameObject& BuildLightning(Scene& scene, Transform& camera) {
    GameObject& bolt = scene.CreateObject("Lightning", &camera);
    bolt.SetActive(false);
    bolt.transform().SetLocalPosition({-4.0f, 6.0f, 26.0f});  // clear of the HUD above
    auto& effect = bolt.AddComponent<LightningEffect>();
    struct Arm {
        float angle, length, kink;  // degrees from up, units, degrees of the bend
    };
    const Arm arms[] = {
        {8.0f, 3.2f, 35.0f}, {100.0f, 1.7f, -30.0f}, {185.0f, 2.5f, 28.0f}, {262.0f, 1.2f, -40.0f}};
    for (const Arm& arm : arms) {
        // Two segments per arm, the second bent at the kink; quads lie in xz, so each is first
        // stood up to face the camera.
        Vector3 from{};
        for (int seg = 0; seg < 2; ++seg) {
            const float a = (arm.angle + (seg == 1 ? arm.kink : 0.0f)) * Mathf::DEG2_RAD;
            const float length = arm.length * (seg == 0 ? 0.55f : 0.45f);
            const Vector3 dir{-std::sin(a), std::cos(a), 0.0f};
            const Quaternion turn =
                Quaternion::Euler(0.0f, 0.0f, arm.angle + (seg ? arm.kink : 0)) *
                Quaternion::Euler(90.0f, 0.0f, 0.0f);
            for (const float width : {0.45f, 0.1f}) {
                auto& mr = bolt.AddComponent<MeshRenderer>(
                    RenderShape::Quad,
                    width > 0.2f ? Color{0.6f, 0.75f, 1.0f, 0.25f}
                                 : Color{0.97f, 0.97f, 1.0f, 0.6f},
                    Vector3{width, 1.0f, length}, from + dir * (length * 0.5f), turn);
                mr.emissive = 1.0f;
                effect.pieces.emplace_back(&mr);
            }
            from = from + dir * length;
        }
    }
    return bolt;
}

}  // namespace

// Nine tiles in a 3 × 3 block, each listing the other eight and where they go around it.
GameObject& AddWater(Scene& scene, const SceneryData& data, GameObject& craft) {
    const float delta = data.waterTile;
    GameObject& root = scene.CreateObject("Water");
    std::vector<Transform*> tiles;
    std::vector<Vector3> cells;
    for (int z = -1; z <= 1; ++z) {
        for (int x = -1; x <= 1; ++x) {
            GameObject& tile = scene.CreateObject("WaterTile", &root.transform());
            tile.transform().SetPosition({delta * static_cast<float>(x), WaterPart::WATER_HEIGHT,
                                          delta * static_cast<float>(z)});
            tiles.push_back(&tile.transform());
            cells.push_back({static_cast<float>(x), 0.0f, static_cast<float>(z)});
        }
    }
    for (size_t i = 0; i < tiles.size(); ++i) {
        GameObject& trigger = scene.CreateObject("Trigger", tiles[i]);
        trigger.SetLayer(GameLayers::WATER);
        auto& box = trigger.AddComponent<BoxCollider>();
        box.isTrigger = true;
        box.size = {delta, 2.0f, delta};
        auto& part = trigger.AddComponent<WaterPart>();
        part.delta = delta;
        // Each tile puts itself in the middle: the others take the eight places around it,
        // wrapping round the block (the far column comes over to the near side), so any tile
        // the craft sails onto is again the centre of a 3 × 3 block.
        const auto wrap = [](float d) { return d > 1.0f ? d - 3.0f : d < -1.0f ? d + 3.0f : d; };
        for (size_t j = 0; j < tiles.size(); ++j) {
            if (j == i) continue;
            const Vector3 d = cells[j] - cells[i];
            part.parts.push_back(tiles[j]);
            part.sides.push_back({wrap(d.x), 0.0f, wrap(d.z)});
        }
    }
    auto& mover = craft.AddComponent<WaterMoveSystem>();
    mover.mask = 1 << GameLayers::WATER;
    mover.radius = 1.0f;
    return root;
}

namespace {

// The hand over the menu, and a buoy by the craft that it (or the player) can drag about.
void BuildMenuToys(Scene& scene, GameObject& menuPanel, MainModule& player) {
    GameObject& hand = scene.CreateObject("PointerHand", &menuPanel.transform());
    auto& rect = hand.AddComponent<RectTransform>();
    rect.sizeDelta = {150.0f, 170.0f};
    rect.pivot = {0.35f, 0.92f};  // the fingertip
    rect.screenSpacePosition = true;
    GameObject& mark = scene.CreateObject("Press", &hand.transform());
    auto& markRect = mark.AddComponent<RectTransform>();
    markRect.anchorMin = markRect.anchorMax = {0.35f, 0.92f};
    markRect.sizeDelta = {110.0f, 110.0f};
    mark.AddComponent<Image>(Color{1.0f, 1.0f, 1.0f, 0.55f}, "ring");
    mark.SetActive(false);
    GameObject& picture = scene.CreateObject("Hand", &hand.transform());
    picture.AddComponent<RectTransform>().StretchToParent();
    picture.AddComponent<Image>(Color{1.0f, 0.93f, 0.85f, 0.95f}, "hand");
    auto& creative = hand.AddComponent<HandCreative>();
    creative.animator = &hand.AddComponent<Animator>();
    creative.pressMark = &mark;

    GameObject& buoy = scene.CreateObject("MenuBuoy");
    buoy.transform().SetPosition(player.transform().Position() + Vector3{-5.0f, 0.0f, -4.0f});
    buoy.SetLayer(GameLayers::WATER);
    buoy.AddComponent<SphereCollider>().radius = 1.6f;
    Shape(buoy, RenderShape::Torus, {1.0f, 0.42f, 0.18f, 1.0f}, {2.6f, 2.0f, 2.6f},
          {0.0f, 0.1f, 0.0f}, 0.35f);
    buoy.AddComponent<FingerTaker>().mask = 1 << GameLayers::WATER;
    // Only a toy for the menu: the run starts without it.
    menuPanel.AddComponent<ActiveWith>().other = Ref<GameObject>(&buoy);
}

}  // namespace

void AddScenery(Scene& scene, const SceneryData& data, const SceneryHooks& hooks) {
    scene.BeginBuild();
    // The planet's top is the sea's surface: props at the top float on the water, and farther
    // ones sink behind its curve.
    GameObject& planet = scene.CreateObject("Planet");
    planet.transform().SetPosition({0.0f, WaterPart::WATER_HEIGHT - data.planetRadius, 0.0f});
    auto& roller = planet.AddComponent<PlanetController>();
    roller.speed = 180.0f / (Mathf::PI * data.planetRadius);  // the surface keeps up with the water

    GameObject& background = scene.CreateObject("Background");
    auto& changer = background.AddComponent<BGChanger>();
    for (const BackgroundLook& look : data.backgrounds) {
        GameObject& set = BuildSet(scene, look, data, planet.transform());
        if (look.lightning && hooks.camera)
            set.AddComponent<ActiveWith>().other =
                Ref<GameObject>(&BuildLightning(scene, *hooks.camera));
        changer.pack.push_back({look.sky, Ref<GameObject>(&set)});
    }
    if (hooks.player) {
        AddWater(scene, data, hooks.player->gameObject());
        if (hooks.menuPanel) BuildMenuToys(scene, *hooks.menuPanel, *hooks.player);
    }
    scene.EndBuild();
}

DebugSpawnerPrefabs MakeDebugSpawnerPrefabs(std::vector<PlacedModule> botModules,
                                            std::vector<const Prefab*> packModules,
                                            std::vector<std::string> names) {
    DebugSpawnerPrefabs out;
    out.bot = std::make_unique<Prefab>("DebugBot",
                                       [botModules = std::move(botModules),
                                        names = std::move(names)](Scene& scene) -> GameObject& {
                                           MainModule& bot =
                                               BuildBotCraft(scene, Vector3::Zero(), botModules);
                                           MarkCraft(scene, bot, names);
                                           return bot.gameObject();
                                       });
    out.pack = std::make_unique<Prefab>(
        "DebugPack", [packModules = std::move(packModules)](Scene& scene) -> GameObject& {
            GameObject& go = scene.CreateObject("ModulePack");
            go.AddComponent<ScatterPack>().modules = packModules;
            return go;
        });
    return out;
}

void AddDebugSpawner(Scene& scene, const DebugSpawnerPrefabs& prefabs, MainModule& player) {
    GameObject& go = scene.CreateObject("DebugSpawner");
    auto& spawner = go.AddComponent<DebugSpawner>();
    spawner.bot = prefabs.bot.get();
    spawner.pack = prefabs.pack.get();
    // Around the craft wherever it has gone: an opponent well ahead (off screen, so its arrow
    // shows), a pack close by.
    GameObject& botPoint = scene.CreateObject("BotPoint", &player.transform());
    botPoint.transform().SetLocalPosition({0.0f, 0.0f, 60.0f});
    GameObject& packPoint = scene.CreateObject("PackPoint", &player.transform());
    packPoint.transform().SetLocalPosition({-8.0f, 0.0f, 10.0f});
    spawner.pointBot = &botPoint.transform();
    spawner.pointPack = &packPoint.transform();
    spawner.SetEnabled(false);  // the keys are the program's to turn on
}

}  // namespace dg
