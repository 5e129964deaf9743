/*
 * Reads the upgrade cards, builds the templates of upgrades and bonuses, and fits them to the
 * player's craft. BuildProgression adds the systems to the core, has ProgressionPrefabs fit the
 * core's grid points and marker, and sets up the card panel through AddUpgradeCards. Modules
 * connected later get the same fitting from UpgradePointFitter, which listens to the core. Systems
 * and components keep plain pointers into the ProgressionPrefabs and UpgradeCards they are given,
 * so both must outlive them.
 */
#include "content/progression_prefabs.h"

#include <string>
#include <utility>
#include <vector>

#include "content/layers.h"
#include "content/module_prefabs.h"
#include "content/weapon_prefabs.h"
#include "interface/global_ui.h"
#include "meta/currency_system.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_settings.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_effect.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "progression/bomb_bonus.h"
#include "progression/bonus_generator.h"
#include "progression/bonus_system.h"
#include "progression/experience_system.h"
#include "progression/heal_bonus.h"
#include "progression/magnet_bonus.h"
#include "progression/money_bonus.h"
#include "progression/ship_collect_system.h"
#include "progression/upgrade_card_ui.h"
#include "progression/upgrade_grid_point.h"
#include "progression/upgrade_system.h"
#include "ship/base_module.h"
#include "ship/main_module.h"
#include "ship/upgrade_unit.h"
#include "stats/ship_damage_system.h"
#include "stats/ship_health_system.h"
#include "stats/thruster_system.h"

namespace dg {

// --- the kit file -----------------------------------------------------------------------

std::string_view UpgradeCards::TitleOf(std::string_view name) const {
    // A name with no title comes back unchanged. The result is a view, not a copy: it points into
    // `titles` or into the caller's own string, and lasts no longer than that string does.
    auto it = titles.find(name);
    return it == titles.end() ? name : std::string_view(it->second);
}

// The kit is read first, with `findTemplate` turning kinds into templates; then the same root is
// walked for the titles, which are kept beside the kit.
UpgradeCards ReadUpgradeCards(const AssetReader& root, const TemplateLookup& findTemplate) {
    UpgradeCards out;
    out.kit = ReadUpgradeKit(root, findTemplate);
    // A missing or empty title makes no entry, which is what lets TitleOf fall back to the name.
    // If two cards share a name, the later title replaces the earlier one.
    const auto title = [&out](const AssetReader& card) {
        std::string text = card.ReadString("title", "");
        if (!text.empty()) out.titles[card.ReadString("name")] = std::move(text);
    };
    // The heal card stands outside the "cards" array, so it needs a call of its own.
    title(root.ReadObject("heal"));
    const AssetReader list = root.ReadArray("cards");
    for (size_t i = 0; i < list.Size(); ++i)
        title(list.At(i));
    return out;
}

Result<UpgradeCards> LoadUpgradeCards(const std::filesystem::path& file,
                                      const TemplateLookup& findTemplate) {
    return LoadAsset(file, [&](const AssetReader& r) { return ReadUpgradeCards(r, findTemplate); });
}

// --- templates --------------------------------------------------------------------------

namespace {

// The cues of the upgrade choice are warm gold and cyan over the cool craft.
constexpr Color PLACE_HERE{0.35f, 0.95f, 1.0f, 0.55f};
constexpr Color PLACE_RIM{0.6f, 1.0f, 1.0f, 0.9f};
constexpr Color MARKER{1.0f, 0.82f, 0.25f, 1.0f};
constexpr Color PIP{0.95f, 0.95f, 0.6f, 1.0f};

// Passive kinds by the identifier their units carry.
constexpr ModuleKind PASSIVES[] = {ModuleKind::Damage, ModuleKind::Health, ModuleKind::Experience,
                                   ModuleKind::Magnet, ModuleKind::Thruster};

// Returns the renderer so that a caller can go on to set its glow.
MeshRenderer& Shape(GameObject& go, RenderShape shape, Color color, Vector3 scale,
                    Vector3 offset = {}, Quaternion rotation = Quaternion::Identity()) {
    return go.AddComponent<MeshRenderer>(shape, color, scale, offset, rotation);
}

// The effect over an upgraded unit removes itself once it has played: one is made for every
// upgrade of the run.
class RemoveWhenPlayed : public Component {
    DG_COMPONENT(RemoveWhenPlayed)
public:
    // Needs an effect that neither loops nor deactivates its object: a looping one would never
    // end, and an inactive object gets no Update. An object without an effect is removed at its
    // first update.
    void Update() override {
        const ParticleEffect* effect = GetComponent<ParticleEffect>();
        if (!effect || !effect->IsPlaying()) scene().Destroy(&gameObject());
    }
};

// A pickup lying in the water: found by the sweep's query on the collectable layer.
template <class Bonus>
GameObject& BonusObject(Scene& scene, const char* name, float radius, Color sparkle) {
    // Makes the parts the bonuses share. The caller opens the held-back build before this call and
    // closes it after setting the bonus's own fields, so the bonus does not wake with default
    // values.
    GameObject& go = scene.CreateObject(name);
    go.SetLayer(GameLayers::COLLECTABLE);
    auto& trigger = go.AddComponent<SphereCollider>();
    trigger.isTrigger = true;
    trigger.radius = radius;
    go.AddComponent<Bonus>();
    auto& fx = go.AddComponent<ParticleEffect>();
    fx.kind = ParticleKind::Sparkle;
    fx.color = sparkle;
    fx.size = 2.2f;
    fx.duration = 1.2f;
    fx.loop = true;
    // The sparkle is decoration on the pickup and must not switch the pickup off.
    fx.deactivateWhenDone = false;
    return go;
}

// Looks at direct children only. The modules of a craft hang on the core's body with cells of
// their own, and counting those would leave the core without its four.
bool HasOwnGridPoints(const Transform& parent) {
    for (const Transform* child : parent.Children())
        if (child->gameObject().GetComponent<UpgradeGridPoint>()) return true;
    return false;
}

// One level with a look is enough: the template is then taken to bring its own, and no pips are
// added to the other levels.
bool HasLevelLooks(const UpgradeUnit& unit) {
    for (const UnitUpgradeParams& level : unit.upgradeParams)
        if (level.objectLevel) return true;
    return false;
}

}  // namespace

// The templates for placed modules keep pointers to those in `weapons` and `modules` and copy from
// them whenever they are instantiated, so both must outlive this object. `balance` is needed only
// while the constructor runs.
ProgressionPrefabs::ProgressionPrefabs(const Balance& balance, const WeaponPrefabs& weapons,
                                       const ModulePrefabs& modules)
    : bonusSettings_(balance.bonuses), upgradeSettings_(balance.upgrades) {
    // A free cell next to the craft, shown while a card waits for its place: a glowing pad
    // the size of a module's plate.
    gridPoint_ = std::make_unique<Prefab>("UpgradeGridPoint", [](Scene& scene) -> GameObject& {
        // Held back as one build, as in the templates below, so that components wake when the
        // whole object is in place.
        scene.BeginBuild();
        GameObject& go = scene.CreateObject("UpgradeGridPoint");
        go.SetLayer(GameLayers::GRID_POINT);
        auto& pad = go.AddComponent<BoxCollider>();
        pad.isTrigger = true;
        // On the 2-unit grid this leaves a gap of 0.2 between neighbouring pads, so their tap
        // areas do not overlap.
        pad.size = {1.8f, 0.6f, 1.8f};
        Shape(go, RenderShape::Disc, PLACE_HERE, {1.6f, 1.0f, 1.6f}, {0, 0.12f, 0}).emissive = 0.5f;
        Shape(go, RenderShape::Torus, PLACE_RIM, {1.7f, 0.2f, 1.7f}, {0, 0.14f, 0}).emissive = 0.7f;
        Shape(go, RenderShape::Cone, PLACE_RIM, {0.35f, 0.45f, 0.35f},
              {0, 0.5f, 0});  // points up out of the pad
        go.AddComponent<UpgradeGridPoint>();
        scene.EndBuild();
        return go;
    });

    // Over a unit that a card may raise: a gold arrow pointing down at it, the tap target.
    marker_ = std::make_unique<Prefab>("LevelUpMarker", [](Scene& scene) -> GameObject& {
        scene.BeginBuild();
        GameObject& go = scene.CreateObject("LevelUp");
        go.SetLayer(GameLayers::GRID_POINT);
        auto& target = go.AddComponent<SphereCollider>();
        target.isTrigger = true;
        target.radius = 0.9f;
        Shape(go, RenderShape::Cone, MARKER, {0.7f, 0.7f, 0.7f}, {},
              Quaternion::Euler(180.0f, 0.0f, 0.0f))
            .emissive = 0.5f;
        Shape(go, RenderShape::Box, MARKER, {0.3f, 0.5f, 0.3f}, {0, 0.55f, 0}).emissive = 0.5f;
        go.AddComponent<UpgradeLevelUpPoint>();
        scene.EndBuild();
        return go;
    });

    effect_ = std::make_unique<Prefab>("UpgradeEffect", [](Scene& scene) -> GameObject& {
        scene.BeginBuild();
        GameObject& go = scene.CreateObject("UpgradeEffect");
        auto& fx = go.AddComponent<ParticleEffect>();
        fx.kind = ParticleKind::Sparkle;
        fx.color = MARKER;
        fx.size = 3.0f;
        fx.duration = 0.8f;
        // The object has to stay active after the last spark, because RemoveWhenPlayed destroys it
        // from Update.
        fx.deactivateWhenDone = false;
        go.AddComponent<RemoveWhenPlayed>();
        scene.EndBuild();
        return go;
    });

    // The modules the cards place. A copy lies free in the water, so it goes on the layer of
    // modules of no craft: the templates leave their root on the default layer, which the
    // craft's triggers do not touch, and the craft would never take the module.
    const auto place = [this](std::string name, const Prefab* base) {
        // A kind without a template is left out, and FindModule later answers null for it.
        if (!base) return;
        placed_.push_back(
            std::make_unique<Prefab>(std::move(name), [base](Scene& scene) -> GameObject& {
                scene.BeginBuild();
                GameObject& go = scene.Instantiate(*base);
                // Set before the build ends, so the copy wakes on its final layer. Only the root
                // is moved; its children keep the layers the template gave them.
                go.SetLayer(GameLayers::TEAM_NONE);
                scene.EndBuild();
                return go;
            }));
    };
    // Guns go in ahead of the passive kinds, and FindModule returns the first match, so a gun
    // would win if the two ever shared an identifier.
    for (const std::string& gun : weapons.ModuleKinds())
        place(gun, weapons.FindModule(gun));
    for (ModuleKind passive : PASSIVES)
        place(ModulePrefabs::KindId(passive), &modules.Get(passive));

    // The bonuses: each its own shape first and colour second.
    const float radius = balance.collection.bonusRadius;
    // The bonus templates run long after this constructor has returned, so they capture copies of
    // the settings and the radius instead of a reference to `balance`.
    const BonusBalance settings = balance.bonuses;
    bonuses_.push_back(std::make_unique<Prefab>("BombBonus", [=](Scene& scene) -> GameObject& {
        scene.BeginBuild();
        GameObject& go = BonusObject<BombBonus>(scene, "BombBonus", radius, {1.0f, 0.5f, 0.2f, 1});
        auto& bomb = *go.GetComponent<BombBonus>();
        bomb.radius = settings.bomb.radius;
        bomb.damage = settings.bomb.damage;
        // The mask holds the mob layer alone, so the player's own modules and other pickups are
        // not in it.
        bomb.mask = LayerMask::MaskOf(GameLayers::MOBS);
        // A round black bomb with a lit fuse.
        Shape(go, RenderShape::Sphere, {0.12f, 0.12f, 0.15f, 1}, Vector3::One() * 1.1f,
              {0, 0.6f, 0});
        Shape(go, RenderShape::Cylinder, {0.5f, 0.4f, 0.3f, 1}, {0.15f, 0.4f, 0.15f},
              {0, 1.25f, 0});
        Shape(go, RenderShape::Sphere, {1.0f, 0.55f, 0.1f, 1}, Vector3::One() * 0.25f, {0, 1.5f, 0})
            .emissive = 1.0f;
        scene.EndBuild();
        return go;
    }));
    bonuses_.push_back(std::make_unique<Prefab>("HealBonus", [=](Scene& scene) -> GameObject& {
        scene.BeginBuild();
        GameObject& go = BonusObject<HealBonus>(scene, "HealBonus", radius, {0.5f, 1.0f, 0.5f, 1});
        go.GetComponent<HealBonus>()->healthAmount = settings.heal.amount;
        // A green cross on a white float.
        Shape(go, RenderShape::Cylinder, {0.95f, 0.97f, 1.0f, 1}, {1.3f, 0.25f, 1.3f},
              {0, 0.15f, 0});
        Shape(go, RenderShape::Box, {0.25f, 0.85f, 0.35f, 1}, {1.0f, 0.3f, 0.32f}, {0, 0.6f, 0})
            .emissive = 0.4f;
        Shape(go, RenderShape::Box, {0.25f, 0.85f, 0.35f, 1}, {0.32f, 0.3f, 1.0f}, {0, 0.6f, 0})
            .emissive = 0.4f;
        scene.EndBuild();
        return go;
    }));
    bonuses_.push_back(std::make_unique<Prefab>("MagnetBonus", [=](Scene& scene) -> GameObject& {
        scene.BeginBuild();
        GameObject& go =
            BonusObject<MagnetBonus>(scene, "MagnetBonus", radius, {0.8f, 0.6f, 1.0f, 1});
        go.GetComponent<MagnetBonus>()->pullSpeed = settings.magnet.pullSpeed;
        // A horseshoe: a half-hidden ring standing up, two legs with silver tips.
        Shape(go, RenderShape::Torus, {0.85f, 0.2f, 0.3f, 1}, {1.1f, 1.1f, 1.1f}, {0, 1.0f, 0},
              Quaternion::Euler(90.0f, 0.0f, 0.0f));
        for (float x : {-0.45f, 0.45f}) {
            Shape(go, RenderShape::Box, {0.85f, 0.2f, 0.3f, 1}, {0.22f, 0.5f, 0.22f},
                  {x, 0.55f, 0});
            Shape(go, RenderShape::Box, {0.85f, 0.88f, 0.92f, 1}, {0.24f, 0.2f, 0.24f},
                  {x, 0.25f, 0})
                .emissive = 0.3f;
        }
        scene.EndBuild();
        return go;
    }));
    bonuses_.push_back(std::make_unique<Prefab>("MoneyBonus", [=](Scene& scene) -> GameObject& {
        scene.BeginBuild();
        GameObject& go =
            BonusObject<MoneyBonus>(scene, "MoneyBonus", radius, {1.0f, 0.9f, 0.4f, 1});
        go.GetComponent<MoneyBonus>()->amount = settings.money.amount;
        // A stack of gold coins.
        for (int i = 0; i < 3; ++i) {
            // The coins lie at heights 0.12, 0.32 and 0.52; `i % 2` is 1 for the middle one only
            // and shifts it sideways by 0.06, so the stack looks uneven.
            const float y = 0.12f + 0.2f * static_cast<float>(i);
            Shape(go, RenderShape::Cylinder, {1.0f, 0.8f, 0.2f, 1}, {0.9f, 0.16f, 0.9f},
                  {0.06f * static_cast<float>(i % 2), y, 0})
                .emissive = 0.3f;
        }
        scene.EndBuild();
        return go;
    }));
}

// Placed templates are named by kind identifier, not by the name of the template they copy:
// "Damage" is found here, "DamageModule" is not. Null when the kind is unknown.
const Prefab* ProgressionPrefabs::FindModule(std::string_view kind) const {
    for (const auto& placed : placed_)
        if (placed->Name() == kind) return placed.get();
    return nullptr;
}

TemplateLookup ProgressionPrefabs::ModuleLookup() const {
    // The function captures this object by pointer and must not be called after it is gone. It
    // yields the placed copies, which are on the free-module layer, and not the templates they
    // were made from.
    return [this](std::string_view kind) { return FindModule(kind); };
}

// The pointers stay owned by this object; the list is a new one for each call.
std::vector<const Prefab*> ProgressionPrefabs::Bonuses() const {
    std::vector<const Prefab*> out;
    for (const auto& bonus : bonuses_)
        out.push_back(bonus.get());
    return out;
}

// Gives a module what the upgrade choice needs: four grid points around it and, if it has an
// UpgradeUnit, a level-up marker and level looks. Each part is added only where it is absent, so a
// second call on the same module adds nothing and template parts are kept.
void ProgressionPrefabs::FitModule(Scene& scene, BaseModule& module) const {
    scene.BeginBuild();
    Transform& root = module.transform();
    // A module without a "Body" child carries its marker and pips on its root instead.
    Transform* bodyTransform = root.Find("Body");
    Transform& body = bodyTransform ? *bodyTransform : root;
    // The craft's modules hang on the core's body, so the core's cells are counted there; a
    // module's own cells move with the module.
    const bool core = dynamic_cast<MainModule*>(&module) != nullptr;
    Transform& cells = core ? body : root;
    if (!HasOwnGridPoints(cells)) {
        const Vector3 sides[] = {{CELL, 0, 0}, {-CELL, 0, 0}, {0, 0, CELL}, {0, 0, -CELL}};
        for (Vector3 side : sides) {
            GameObject& point = scene.Instantiate(*gridPoint_, &cells);
            // Position and rotation are set relative to the parent, so the pads stay in line with
            // the module's grid when the craft is turned. They stay hidden until a place has to be
            // chosen.
            point.transform().SetLocalPosition(side);
            point.transform().SetLocalRotation(Quaternion::Identity());
            point.SetActive(false);
        }
    }

    if (UpgradeUnit* unit = module.GetComponent<UpgradeUnit>()) {
        // Two cases: a marker that came with the template is completed where it stands, and a
        // missing one is made from the marker template.
        if (GameObject* marker = unit->levelUpObject.get()) {
            // A template's own marker: make it the tap target it has to be.
            if (!marker->GetComponent<UpgradeLevelUpPoint>()) {
                marker->SetLayer(GameLayers::GRID_POINT);
                // A collider of either shape that is already there is kept with its own settings;
                // the trigger flag is set only on a sphere added here.
                if (!marker->GetComponent<SphereCollider>() && !marker->GetComponent<BoxCollider>())
                    marker->AddComponent<SphereCollider>().isTrigger = true;
                marker->AddComponent<UpgradeLevelUpPoint>();
            }
        } else {
            GameObject& made = scene.Instantiate(*marker_, &body);
            made.transform().SetLocalPosition({0, MARKER_HEIGHT, 0});
            made.transform().SetLocalRotation(Quaternion::Identity());
            // Hidden until a card can raise this unit.
            made.SetActive(false);
            unit->levelUpObject = &made;
            if (!unit->levelText) {
                // The label is a child of the marker, so it shows and hides with it. A level text
                // the template already has is left as it is.
                GameObject& label = scene.CreateObject("LevelText", &made.transform());
                label.transform().SetLocalPosition({0, 1.1f, 0});
                unit->levelText = &label.AddComponent<Text>("", 30.0f, Color::White());
            }
        }
        // A unit with no levels gets no pips, and one with looks of its own keeps those.
        if (!unit->upgradeParams.empty() && !HasLevelLooks(*unit)) {
            // A row of pips on the plate's front edge, one per level reached.
            for (size_t i = 0; i < unit->upgradeParams.size(); ++i) {
                GameObject& look = scene.CreateObject("Level", &body);
                for (size_t p = 0; p <= i; ++p) {
                    // Level index 0 has one pip at x = -0.6, and index 2 has three, at -0.6, -0.35
                    // and -0.1. The sixth pip lies at 0.65; a seventh would be at 0.9, past the
                    // plate's edge at 0.85.
                    const float x = -0.6f + 0.25f * static_cast<float>(p);
                    Shape(look, RenderShape::Sphere, PIP, Vector3::One() * 0.15f,
                          {x, 0.56f, -0.72f});
                }
                unit->upgradeParams[i].objectLevel = &look;
            }
            // The looks are all active when created, so the unit is asked to apply its level once
            // each entry has its object.
            unit->LevelActivate();
        }
    }
    scene.EndBuild();
}

// Subscribes to the core on the same object, and does nothing if there is none. The listener holds
// a Ref, so a call after this component is gone finds null and returns. `prefabs` is read at each
// call, not here, so it may be assigned after the component is added.
void UpgradePointFitter::Awake() {
    MainModule* main = GetComponent<MainModule>();
    if (!main) return;
    main->OnModuleConnected.Add([self = Ref<UpgradePointFitter>(this)](BaseModule* module, Side) {
        UpgradePointFitter* me = self.get();
        if (me && me->prefabs && module) me->prefabs->FitModule(me->scene(), *module);
    });
}

// Runs after the frame's Update calls and writes the title each time, so a card name put into the
// label during Update does not stay there. With no card data yet, the label is left untouched.
void UpgradeCardTitle::LateUpdate() {
    const UpgradeCardUI* shown = card.get();
    Text* text = label.get();
    if (!shown || !text || !cards || !shown->Data()) return;
    text->text = std::string(cards->TitleOf(shown->Data()->name));
}

// --- the card panel ---------------------------------------------------------------------

namespace {

constexpr int CARD_SLOTS = 3;
constexpr Color DIM{0.0f, 0.0f, 0.0f, 0.55f};
constexpr Color CARD_COLOR{0.1f, 0.16f, 0.26f, 0.94f};
constexpr Color CARD_ACCENT{0.18f, 0.72f, 0.62f, 1.0f};
constexpr Color GOLD{1.0f, 0.82f, 0.25f, 1.0f};
constexpr Color MUTED{0.72f, 0.78f, 0.86f, 1.0f};

// The position is that of the pivot, measured from the anchor. With the default pivot it gives the
// middle of the box; with {0.5, 1} it gives the middle of its top edge.
GameObject& Placed(Scene& scene, const char* name, Transform& parent, Vector2 anchor,
                   Vector2 position, Vector2 size, Vector2 pivot = {0.5f, 0.5f}) {
    GameObject& go = scene.CreateObject(name, &parent);
    go.AddComponent<RectTransform>(anchor, position, size, pivot);
    return go;
}

// The interface has no card panel: a plain one over the sea, its slots laid out the way the
// interface lays out its own (a picture, the name, the text, the "UPGRADE" tag).
GameObject& BuildCardPanel(Scene& scene) {
    Transform* root = nullptr;
    // Any canvas already in the scene is used before a new one is made.
    if (Canvas* canvas = scene.FindObjectOfType<Canvas>()) {
        root = &canvas->transform();
    } else {
        GameObject& made = scene.CreateObject("Canvas");
        made.AddComponent<Canvas>();
        root = &made.transform();
    }
    GameObject& panel = scene.CreateObject("UpgradePanel", root);
    // Switched off before it is filled, so a new panel does not show; AddUpgradeCards stores it in
    // the interface as upgradePanel.
    panel.SetActive(false);
    scene.CreateObject("Dim", &panel.transform()).AddComponent<Image>(DIM).cornerRadius = 0;
    // Made before the title and the cards, because a blocker lying over the cards would take their
    // taps.
    GameObject& blocker = scene.CreateObject("Blocker", &panel.transform());
    blocker.AddComponent<Image>(Color::Clear()).cornerRadius = 0;
    blocker.AddComponent<Button>();  // the sea under the panel takes no touches
    Placed(scene, "Title", panel.transform(), {0.5f, 0.8f}, {}, {1000, 150})
        .AddComponent<Text>("LEVEL UP!", 110.0f, GOLD);
    GameObject& row =
        Placed(scene, "Cards", panel.transform(), {0.5f, 0.5f}, {0, -40}, {1000, 600});
    // Asked for the positions of all slots at full count; the loop below relies on getting at
    // least CARD_SLOTS of them.
    const std::vector<float> xs = GlobalUI::CardPositions(CARD_SLOTS, CARD_SLOTS);
    for (int i = 0; i < CARD_SLOTS; ++i) {
        const float x = xs[static_cast<size_t>(i)];
        const std::string name = "Card" + std::to_string(i);
        GameObject& card =
            Placed(scene, name.c_str(), row.transform(), {0.5f, 0.5f}, {x, 0}, {290, 580});
        card.AddComponent<Image>(CARD_COLOR);
        card.AddComponent<Button>();
        // AddUpgradeCards finds the parts by the names "Picture", "Name", "Description" and
        // "UpgradeTag", so a rename has to be made in both places.
        Transform& c = card.transform();
        // Measured down from the top of the 580-high card, the picture fills 40 to 230, the name
        // 255 to 325, the description 325 to 475 and the tag 498 to 562, so none of them overlap.
        Placed(scene, "Picture", c, {0.5f, 1.0f}, {0, -40}, {190, 190}, {0.5f, 1.0f})
            .AddComponent<Image>(CARD_ACCENT);
        Placed(scene, "Name", c, {0.5f, 1.0f}, {0, -290}, {270, 70})
            .AddComponent<Text>("", 44.0f, Color::White())
            .wordWrap = true;
        Placed(scene, "Description", c, {0.5f, 1.0f}, {0, -400}, {270, 150})
            .AddComponent<Text>("", 32.0f, MUTED)
            .wordWrap = true;
        GameObject& tag = Placed(scene, "UpgradeTag", c, {0.5f, 0.0f}, {0, 50}, {220, 64});
        tag.AddComponent<Image>(GOLD);
        scene.CreateObject("Label", &tag.transform())
            .AddComponent<Text>("UPGRADE", 36.0f, Color{0.1f, 0.08f, 0.02f, 1.0f});
        // Starts hidden, since not each card raises a unit that is already on the craft.
        tag.SetActive(false);
    }
    return panel;
}

// Null both when the child is missing and when it lacks the component, so an optional part such as
// the picture may be absent.
template <class T>
T* ChildComponent(Transform& parent, const char* name) {
    Transform* child = parent.Find(name);
    return child ? child->gameObject().GetComponent<T>() : nullptr;
}

}  // namespace

// Turns the slots of the panel into working cards and returns them in child order, the same order
// as `ui.upgradePanels`. An interface without a panel gets the plain one. `cards` may be null, and
// then no title component is added; otherwise each title keeps the pointer.
std::vector<UpgradeCardUI*> AddUpgradeCards(Scene& scene, GlobalUI& ui, const UpgradeCards* cards) {
    scene.BeginBuild();
    GameObject* panel = ui.upgradePanel.get();
    if (!panel) {
        panel = &BuildCardPanel(scene);
        ui.upgradePanel = panel;
    }
    Transform* row = panel->transform().Find("Cards");
    // In a panel without a "Cards" row, its direct children are tried as slots.
    if (!row) row = &panel->transform();

    std::vector<UpgradeCardUI*> slots;
    // The list is filled again from scratch, so calling this twice does not enter a card twice.
    ui.upgradePanels.clear();
    for (Transform* slot : row->Children()) {
        GameObject& go = slot->gameObject();
        // A slot that is already a card is only listed again. Wiring it once more would add a
        // second click listener, and one tap would call Select twice.
        if (UpgradeCardUI* made = go.GetComponent<UpgradeCardUI>()) {
            slots.push_back(made);
            ui.upgradePanels.emplace_back(made);
            continue;
        }
        if (!slot->Find("Name") || !slot->Find("Description")) continue;  // not a card
        UpgradeCardUI& card = go.AddComponent<UpgradeCardUI>();
        card.nameText = ChildComponent<Text>(*slot, "Name");
        card.descriptionText = ChildComponent<Text>(*slot, "Description");
        card.upgradeImage = ChildComponent<Image>(*slot, "Picture");
        if (Transform* tag = slot->Find("UpgradeTag")) card.upgradeText = &tag->gameObject();
        Button* button = go.GetComponent<Button>();
        if (!button) button = &go.AddComponent<Button>();
        // The Ref turns a click into nothing if the card has been destroyed while its button
        // remains.
        button->onClick.Add([ref = Ref<UpgradeCardUI>(card)] {
            if (UpgradeCardUI* c = ref.get()) c->Select();
        });
        if (cards) {
            auto& title = go.AddComponent<UpgradeCardTitle>();
            title.card = &card;
            // The same label the card writes its name to, so the title takes the name's place.
            title.label = card.nameText;
            title.cards = cards;
        }
        slots.push_back(&card);
        ui.upgradePanels.emplace_back(&card);
    }
    scene.EndBuild();
    return slots;
}

// --- assembly ---------------------------------------------------------------------------

namespace {

// Keeps a component the core already has, together with its settings, and so avoids a second copy
// of the same system.
template <class T>
T& Ensure(GameObject& go) {
    if (T* existing = go.GetComponent<T>()) return *existing;
    return go.AddComponent<T>();
}

}  // namespace

// Without a player craft the scene is left unchanged and both pointers in the result keep their
// initial values. Otherwise the steps run inside one held-back build, so the systems wake after
// their links are set.
Progression BuildProgression(Scene& scene, const ProgressionSetup& setup) {
    Progression out;
    MainModule* main = setup.player;
    if (!main) return out;
    scene.BeginBuild();
    GameObject& core = main->gameObject();

    // In the order they listen to the core: the stat systems first, then collection and
    // experience, and the fitter just before the upgrade system that lists its grid points.
    Ensure<ShipDamageSystem>(core);
    Ensure<ShipHealthSystem>(core);
    Ensure<ThrusterSystem>(core);
    ShipCollectSystem& collect = Ensure<ShipCollectSystem>(core);
    // A mask of 0 counts as not set; one chosen beforehand is kept.
    if (collect.mask == 0) collect.mask = LayerMask::MaskOf(GameLayers::COLLECTABLE);
    // The caller's currency system comes first, then any in the scene. If neither exists the
    // pointer stays null.
    CurrencySystem* currency =
        setup.currency ? setup.currency : scene.FindObjectOfType<CurrencySystem>();
    if (!collect.currencySystem) collect.currencySystem = currency;
    Ensure<ExperienceSystem>(core);
    Ensure<BonusSystem>(core);

    if (setup.prefabs) {
        // The core's own cells now, for the upgrade system to list when it wakes; the modules
        // placed on the core are fitted when it adopts them.
        setup.prefabs->FitModule(scene, *main);
        Ensure<UpgradePointFitter>(core).prefabs = setup.prefabs;
    }

    // The given camera is preferred, then the scene's main one, then any camera at all; with none,
    // the upgrade system gets null.
    Camera* camera = setup.camera ? setup.camera : Camera::Main(scene);
    if (!camera) camera = scene.FindObjectOfType<Camera>();
    UpgradeSystem& upgrades = Ensure<UpgradeSystem>(core);
    // Points into the caller's cards instead of copying the kit; null when no cards are given.
    upgrades.upgradeKit = setup.cards ? &setup.cards->kit : nullptr;
    upgrades.camera = camera;
    // A cell is taken by a module of any team, a free one lying there included, or by one
    // whose team has not been given yet (the default layer).
    upgrades.mask = LayerMask::MaskOf(GameLayers::DEFAULT) |
                    LayerMask::MaskOf(GameLayers::TEAM_NONE) |
                    LayerMask::MaskOf(GameLayers::TEAM_A) | LayerMask::MaskOf(GameLayers::TEAM_B);
    upgrades.upgradeParticle = setup.prefabs ? &setup.prefabs->UpgradeEffectTemplate() : nullptr;
    // Without prefabs the heal amount keeps the value the system already has.
    if (setup.prefabs) upgrades.healAmount = setup.prefabs->UpgradeSettings().healAmount;
    out.upgrades = &upgrades;

    GameObject& generatorObject = scene.CreateObject("BonusGenerator");
    BonusGenerator& generator = generatorObject.AddComponent<BonusGenerator>();
    generator.playerTransform = &core.transform();
    // Without prefabs the generator keeps its own range and timing and is given no bonus templates
    // here.
    if (setup.prefabs) {
        const BonusBalance& bonuses = setup.prefabs->BonusSettings();
        generator.creationRange = bonuses.spawnRange;
        generator.creationTimer = bonuses.spawnTimer;
        generator.deltaTimer = bonuses.spawnJitter;
        generator.bonuses = setup.prefabs->Bonuses();
    }
    out.bonuses = &generator;

    // The given interface is tried first, then the registered service, then a search of the scene.
    // With no interface the card panel is left out, while the systems above are still built.
    GlobalUI* ui = setup.ui ? setup.ui : scene.Service<GlobalUI>();
    if (!ui) ui = scene.FindObjectOfType<GlobalUI>();
    if (ui) AddUpgradeCards(scene, *ui, setup.cards);
    scene.EndBuild();
    return out;
}

}  // namespace dg
