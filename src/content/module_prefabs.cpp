#include "content/module_prefabs.h"

#include <utility>

#include "content/layers.h"
#include "interface/module_status_ui.h"
#include "interface/sprite_slider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "scenery/module_status_tracker.h"
#include "ship/base_module.h"
#include "ship/module_border.h"
#include "ship/module_builder.h"
#include "ship/skin_part.h"
#include "ship/spawn_animation.h"
#include "ship/unit_level_table.h"
#include "ship/upgrade_unit.h"
#include "stats/damage_module.h"
#include "stats/experience_module.h"
#include "stats/health_module.h"
#include "stats/magnet_module.h"
#include "stats/thruster_module.h"

namespace dg {

namespace {

// A module with no behaviour of its own: it only fills a cell and soaks up hits.
class CargoModule : public BaseModule {
    DG_COMPONENT(CargoModule)
public:
    void Awake() override { Initialize(); }
};

using Rows = std::vector<std::vector<UnitUpgradeRow>>;

// Level 0 gives the value; later levels raise it in percent.
Rows Levels(UnitUpgradeType slot, float base, std::initializer_list<float> percents) {
    Rows rows{{{slot, base}}};
    for (float p : percents)
        rows.push_back({{slot, p}});
    return rows;
}

// Only for tests that build modules without the assets: the game reads units.json, and a
// missing file or kind stops it (ReadGameUnits).
Rows DefaultRows(ModuleKind kind) {
    switch (kind) {
        case ModuleKind::Damage:
            return Levels(UnitUpgradeType::MULTIPLIER, 1.2f, {8, 8, 8, 8});
        case ModuleKind::Health:
            return Levels(UnitUpgradeType::MULTIPLIER, 1.25f, {8, 8, 8, 8});
        case ModuleKind::Experience:
            return Levels(UnitUpgradeType::MULTIPLIER, 1.3f, {10, 10, 10, 10});
        case ModuleKind::Magnet:
            return Levels(UnitUpgradeType::RANGE, 3.5f, {20, 20, 20, 20});
        case ModuleKind::Thruster:
            return Levels(UnitUpgradeType::MULTIPLIER, 1.25f, {6, 6, 6, 6});
        case ModuleKind::Cargo:
            break;
    }
    return {};
}

constexpr Color PLATE{0.78f, 0.84f, 0.90f, 1.0f};
constexpr Color RIM{0.93f, 0.96f, 1.0f, 1.0f};

MeshRenderer& Shape(GameObject& go, RenderShape shape, Color color, Vector3 scale, Vector3 offset,
                    Quaternion rotation = Quaternion::Identity()) {
    return go.AddComponent<MeshRenderer>(shape, color, scale, offset, rotation);
}

// The symbol on a passive module's plate: shape first, colour second.
void AddSymbol(GameObject& body, ModuleKind kind, Scene& scene, Transform*& propeller) {
    switch (kind) {
        case ModuleKind::Damage:  // a gold spike (not red: warm colours are the enemy's)
            Shape(body, RenderShape::Cone, {1.0f, 0.78f, 0.25f, 1}, {0.6f, 1.2f, 0.6f},
                  {0, 1.1f, 0});
            break;
        case ModuleKind::Health:  // a cross
            Shape(body, RenderShape::Box, {0.35f, 0.9f, 0.45f, 1}, {1.1f, 0.25f, 0.35f},
                  {0, 0.6f, 0});
            Shape(body, RenderShape::Box, {0.35f, 0.9f, 0.45f, 1}, {0.35f, 0.25f, 1.1f},
                  {0, 0.6f, 0});
            break;
        case ModuleKind::Experience:  // a glowing gem
            Shape(body, RenderShape::Sphere, {0.45f, 0.85f, 1.0f, 1}, {0.8f, 0.8f, 0.8f},
                  {0, 0.85f, 0})
                .emissive = 0.4f;
            break;
        case ModuleKind::Magnet:  // a ring
            Shape(body, RenderShape::Torus, {0.75f, 0.5f, 1.0f, 1}, {1.1f, 1.1f, 1.1f},
                  {0, 0.75f, 0}, Quaternion::Euler(90, 0, 0));
            break;
        case ModuleKind::Thruster: {  // a hub with two blades that turn with the stick
            Shape(body, RenderShape::Cylinder, {0.35f, 0.4f, 0.5f, 1}, {0.5f, 0.5f, 0.5f},
                  {0, 0.7f, 0});
            GameObject& blades = scene.CreateObject("Propeller", &body.transform());
            blades.transform().SetLocalPosition({0, 0.8f, 0});
            Shape(blades, RenderShape::Box, {1.0f, 0.85f, 0.3f, 1}, {1.7f, 0.08f, 0.3f}, {});
            Shape(blades, RenderShape::Box, {1.0f, 0.85f, 0.3f, 1}, {0.3f, 0.08f, 1.7f}, {});
            propeller = &blades.transform();
            break;
        }
        case ModuleKind::Cargo:  // crates
            Shape(body, RenderShape::Box, {0.75f, 0.6f, 0.4f, 1}, {0.7f, 0.6f, 0.7f},
                  {-0.35f, 0.7f, 0.3f});
            Shape(body, RenderShape::Box, {0.65f, 0.5f, 0.35f, 1}, {0.6f, 0.5f, 0.6f},
                  {0.4f, 0.65f, -0.35f});
            break;
    }
}

struct KindInfo {
    ModuleKind kind;
    const char* prefabName;
    const char* kindId;
};

constexpr KindInfo KINDS[] = {
    {ModuleKind::Cargo, "CargoModule", "Cargo"},
    {ModuleKind::Damage, "DamageModule", "Damage"},
    {ModuleKind::Health, "HealthModule", "Health"},
    {ModuleKind::Experience, "ExperienceModule", "Experience"},
    {ModuleKind::Magnet, "MagnetModule", "Magnet"},
    {ModuleKind::Thruster, "ThrusterModule", "Thruster"},
};

BaseModule& AddModuleOfKind(Scene& scene, ModuleKind kind, const char* name) {
    switch (kind) {
        case ModuleKind::Damage:
            return ModuleBuilder::Build<DamageModule>(scene, name, {});
        case ModuleKind::Health:
            return ModuleBuilder::Build<HealthModule>(scene, name, {});
        case ModuleKind::Experience:
            return ModuleBuilder::Build<ExperienceModule>(scene, name, {});
        case ModuleKind::Magnet:
            return ModuleBuilder::Build<MagnetModule>(scene, name, {});
        case ModuleKind::Thruster:
            return ModuleBuilder::Build<ThrusterModule>(scene, name, {});
        case ModuleKind::Cargo:
            break;
    }
    return ModuleBuilder::Build<CargoModule>(scene, name, {});
}

}  // namespace

void ModulePrefabs::AddTile(GameObject& body, float r, float g, float b) {
    // A small gap to the neighbours (1.8 of 2 units) and a light rim under the plate.
    Shape(body, RenderShape::Box, RIM, {1.86f, 0.3f, 1.86f}, {0, 0.15f, 0});
    MeshRenderer& plate =
        Shape(body, RenderShape::Box, Color{r, g, b, 1}, {1.7f, 0.4f, 1.7f}, {0, 0.3f, 0});
    body.AddComponent<SkinPart>().renderers.emplace_back(plate);  // the craft's skin colours it
}

void ModulePrefabs::AddFeedback(Scene& scene, GameObject& module) {
    scene.BeginBuild();
    Transform& root = module.transform();
    // A piece stands a little outside its edge, so the probe for a neighbour (0.25 around it)
    // reaches the next cell's module but not the colliders of its own (1.1 from the centre);
    // its strip is drawn back on the edge itself. The marker sits one unit out from the edge:
    // the orbiting weapons travel just clear of the hull.
    constexpr float PIECE_OUT = 1.45f;
    constexpr float MARKER_OUT = 2.0f;
    constexpr float YAWS[] = {0.0f, 90.0f, 180.0f, 270.0f};  // +z, +x, -z, -x
    for (float yaw : YAWS) {
        const Quaternion facing = Quaternion::Euler(0.0f, yaw, 0.0f);
        GameObject& piece = scene.CreateObject("Border", &root);
        piece.transform().SetLocalPosition(facing * Vector3{0, 0, PIECE_OUT});
        piece.transform().SetLocalRotation(facing);
        piece.AddComponent<ModuleBorder>();
        GameObject& marker = scene.CreateObject("OutlineMarker", &piece.transform());
        marker.transform().SetLocalPosition({0, 0.5f, MARKER_OUT - PIECE_OUT});
        Shape(piece, RenderShape::Box, Color{0.85f, 0.97f, 1.0f, 1}, {1.9f, 0.2f, 0.16f},
              {0, 0.5f, 0.95f - PIECE_OUT})
            .emissive = 0.25f;
    }
    GameObject& barObject = scene.CreateObject("StatusBar", &root);
    barObject.transform().SetLocalPosition({0, 0, 0});
    GameObject& inside = scene.CreateObject("Inside", &barObject.transform());
    auto& slider = barObject.AddComponent<SpriteSlider>();
    slider.inside = &inside.transform();
    barObject.AddComponent<ModuleStatusUI>().healthBar = &slider;
    barObject.SetActive(false);
    module.AddComponent<ModuleStatusTracker>().moduleStatusUI =
        barObject.GetComponent<ModuleStatusUI>();
    scene.EndBuild();
}

void ModulePrefabs::AddMainModuleLook(GameObject& body, bool player) {
    const Color deck = player ? Color{0.22f, 0.45f, 0.85f, 1} : Color{0.45f, 0.45f, 0.52f, 1};
    const Color bridge = player ? Color{0.9f, 0.95f, 1.0f, 1} : Color{0.8f, 0.3f, 0.3f, 1};
    Shape(body, RenderShape::Box, RIM, {1.95f, 0.5f, 1.95f}, {0, 0.25f, 0});
    Shape(body, RenderShape::Box, deck, {1.8f, 0.8f, 1.8f}, {0, 0.5f, 0});
    // The bridge is a child of its own: a start module mounted on the deck takes its place.
    GameObject& top = body.scene().CreateObject(MAIN_MODULE_BRIDGE, &body.transform());
    Shape(top, RenderShape::Cylinder, bridge, {1.0f, 0.9f, 1.0f}, {0, 1.3f, -0.1f});
    Shape(top, RenderShape::Box, deck, {0.5f, 0.25f, 0.8f}, {0, 1.85f, 0.1f});
    Shape(top, RenderShape::Sphere, {1.0f, 0.9f, 0.4f, 1}, {0.3f, 0.3f, 0.3f}, {0, 2.1f, 0})
        .emissive = 0.8f;
}

ModulePrefabs::ModulePrefabs(const UnitLevelTable* units) {
    // Only until the module starts and takes its stock health (100 × the health multiplier).
    const int32_t health = 60;
    for (const KindInfo& info : KINDS) {
        Rows rows = DefaultRows(info.kind);
        if (units) {
            if (const Rows* authored = units->Find(info.kindId)) rows = *authored;
        }
        prefabs_.push_back(std::make_unique<Prefab>(
            info.prefabName, [info, health, rows = std::move(rows)](Scene& scene) -> GameObject& {
                // Held back as one build: the unit must exist when the module's Awake
                // subscribes to it.
                scene.BeginBuild();
                BaseModule& module = AddModuleOfKind(scene, info.kind, info.prefabName);
                module.health = health;
                GameObject& go = module.gameObject();
                // Free modules are on no team until a craft picks them up.
                go.SetLayer(GameLayers::TEAM_NONE);
                if (!rows.empty()) {
                    UpgradeUnit& unit = go.AddComponent<UpgradeUnit>();
                    unit.SetUpgradeType(info.kindId);
                    for (const auto& level : rows) {
                        UnitUpgradeParams params;
                        params.params = level;
                        unit.upgradeParams.push_back(std::move(params));
                    }
                }
                Transform* bodyTransform = go.transform().Find("Body");
                GameObject& body = bodyTransform->gameObject();
                AddTile(body, PLATE.r, PLATE.g, PLATE.b);
                Transform* propeller = nullptr;
                AddSymbol(body, info.kind, scene, propeller);
                AddFeedback(scene, go);
                // The plate grows in when it appears (a card's pick, a drifting module).
                auto& grow = body.AddComponent<SpawnAnimation>();
                grow.xcurve = grow.ycurve = grow.zcurve = SpawnAnimation::Pop();
                if (auto* thruster = dynamic_cast<ThrusterModule*>(&module))
                    thruster->propeller = propeller;
                scene.EndBuild();
                return go;
            }));
    }
}

const Prefab* ModulePrefabs::Find(std::string_view name) const {
    for (const auto& p : prefabs_) {
        if (p->Name() == name) return p.get();
    }
    return nullptr;
}

const char* ModulePrefabs::KindId(ModuleKind kind) {
    return KINDS[static_cast<size_t>(kind)].kindId;
}

}  // namespace dg
