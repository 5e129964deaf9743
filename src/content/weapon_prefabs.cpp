/*
 * Builds the prefabs for the player's weapon modules, the shots they fire, the force field's glow
 * and the mob that shoots, and reads the guns' tuning from an asset. Tuning is parsed first and
 * handed to the constructor, which registers one build function per prefab; the module builders
 * read the tuning and the level table from the object when a prefab is built. Shots sit in
 * parallel lists addressed by pool index, so their order is part of the contract with the bullet
 * pools. Modules are looked up by kind, and the kind string also serves as prefab name, level
 * table key and upgrade type.
 */
#include "content/weapon_prefabs.h"

#include "content/layers.h"
#include "content/module_prefabs.h"
#include "platform/assets/asset_ranges.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_settings.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/animator.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/outline.h"
#include "platform/render/particle_effect.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/ui/text.h"
#include "ship/module_builder.h"
#include "ship/skin_part.h"
#include "ship/spawn_animation.h"
#include "ship/upgrade_unit.h"
#include "weapons/aircraft.h"
#include "weapons/aircraft_module.h"
#include "weapons/aoe_bullet.h"
#include "weapons/bullet_pool.h"
#include "weapons/flame_thrower_module.h"
#include "weapons/force_field_module.h"
#include "weapons/forward_turret_module.h"
#include "weapons/guard.h"
#include "weapons/guard_module.h"
#include "weapons/rocket.h"
#include "weapons/rocket_module.h"
#include "weapons/shooting_mob_behaviour.h"
#include "weapons/soldier.h"
#include "weapons/stormtrooper_module.h"
#include "weapons/tank_module.h"

namespace dg {

namespace {

// Every gun shoots something that moves, but the flame, which only reaches; a first countdown
// of 0 would fire at once and then with the upgrade timer.
constexpr FloatRange BULLET_SPEED{0.0f, 1000.0f, true};
// Without the third argument the range takes in 0 as well. The flame thrower and the aircraft rows
// are read with it, so either may give a speed of 0 where the other guns may not.
constexpr FloatRange FLAME_SPEED{0.0f, 1000.0f};
constexpr FloatRange FIRST_TIMER{0.0f, 3600.0f, true};
constexpr FloatRange ANGLE_RANGE{0.0f, 180.0f};

// Works on a copy of the gun's current values and returns it, so a field that is not read here
// keeps what it had. Only angleRange is given a fallback, the value already in the copy; speed and
// timer are asked for without one. The speed range comes from the caller because it differs
// between guns.
GunTuning ReadGun(const AssetReader& gun, GunTuning def, FloatRange speed) {
    def.speed = ReadFloatIn(gun, "speed", speed);
    def.timer = ReadFloatIn(gun, "timer", FIRST_TIMER);
    def.angleRange = ReadFloatIn(gun, "angleRange", ANGLE_RANGE, def.angleRange);
    return def;
}

// The player's side is cool: steel plates, cyan and teal accents.
constexpr Color PLATE{0.55f, 0.62f, 0.70f, 1.0f};
constexpr Color STEEL{0.30f, 0.34f, 0.40f, 1.0f};
constexpr Color ACCENT{0.20f, 0.75f, 0.85f, 1.0f};
constexpr Color PIP{0.95f, 0.95f, 0.60f, 1.0f};

const Quaternion ALONG_Z = Quaternion::Euler(90.0f, 0.0f, 0.0f);  // cylinders lie along +z

// The position is in the parent's space, so a child follows when the parent turns or scales. Left
// out, it puts the child on the parent's own origin.
GameObject& Child(Scene& scene, const char* name, Transform& parent, Vector3 local = {}) {
    GameObject& go = scene.CreateObject(name, &parent);
    go.transform().SetLocalPosition(local);
    return go;
}

// A gunner with a barrel along its +z: the rear mark at the back, the muzzle at the front.
Soldier& MakeSoldier(Scene& scene, Transform& parent, Vector3 local, float barrel) {
    // Both marks lie on the gunner's own z axis, half a barrel either side of its centre: a barrel
    // of 1.0 gives the rear mark z = -0.5 and the muzzle z = 0.5. The visible barrel is added by
    // the caller, so its length and this argument have to be changed together.
    GameObject& go = Child(scene, "Soldier", parent, local);
    Soldier& soldier = go.AddComponent<Soldier>();
    soldier.endPosition =
        &Child(scene, "BarrelEnd", go.transform(), {0, 0, -barrel * 0.5f}).transform();
    soldier.bulletPosition =
        &Child(scene, "Muzzle", go.transform(), {0, 0, barrel * 0.5f}).transform();
    return soldier;
}

// One level look per authored level: a row of pips on the plate's front edge, one per level.
void AddLevels(Scene& scene, Transform& body, UpgradeUnit& unit,
               const std::vector<std::vector<UnitUpgradeRow>>* rows) {
    // A kind with no entry in the level table still gets one look, paired with an empty row list.
    // An entry that exists but holds no levels gives no looks at all.
    const size_t levels = rows ? rows->size() : 1;
    for (size_t i = 0; i < levels; ++i) {
        GameObject& look = Child(scene, "Level", body);
        // Level index i shows i + 1 pips, spaced 0.25 apart from x = -0.7. The third level (i = 2)
        // has pips at -0.7, -0.45 and -0.2.
        for (size_t p = 0; p <= i; ++p) {
            const float x = -0.7f + 0.25f * static_cast<float>(p);
            look.AddComponent<MeshRenderer>(RenderShape::Sphere, PIP, Vector3::One() * 0.15f,
                                            Vector3{x, 0.25f, -0.8f});
        }
        // Looks and rows go in as pairs in level order, so the position in upgradeParams is the
        // level index. The rows are copied out of the table.
        unit.upgradeParams.push_back({&look, rows ? (*rows)[i] : std::vector<UnitUpgradeRow>{}});
    }
    // The level-up marker is a cone turned upside down above the craft, with a trigger sphere on
    // the grid point layer. It is built inactive and handed to the unit through levelUpObject, so
    // it neither shows nor collides until something activates it.
    GameObject& marker = Child(scene, "LevelUp", body, {0, 1.6f, 0});
    marker.SetLayer(GameLayers::GRID_POINT);
    marker.AddComponent<SphereCollider>().isTrigger = true;
    marker.AddComponent<MeshRenderer>(RenderShape::Cone, PIP, Vector3{0.6f, 0.6f, 0.6f},
                                      Vector3::Zero(), Quaternion::Euler(180.0f, 0.0f, 0.0f));
    marker.SetActive(false);
    unit.levelUpObject = &marker;
    GameObject& label = Child(scene, "LevelText", body, {0, 2.2f, 0});
    unit.levelText = &label.AddComponent<Text>("", 28.0f, Color::White());
}

}  // namespace

WeaponTuning ReadWeaponTuning(const AssetReader& root) {
    // Starts from the built-in values, and each read passes the gun's current tuning in as the
    // default. The guard and the force field have no row here, and their builders take nothing
    // from the tuning.
    WeaponTuning t;
    // Every gun has its row: one left out would quietly take the built-in values.
    auto read = [&](const char* name, GunTuning& gun, FloatRange speed = BULLET_SPEED) {
        gun = ReadGun(root.ReadObject(name), gun, speed);
    };
    read(WeaponPrefabs::FORWARD_TURRET, t.forwardTurret);
    read(WeaponPrefabs::ROCKET, t.rocket);
    read(WeaponPrefabs::STORMTROOPER, t.stormtrooper);
    read(WeaponPrefabs::TANK, t.tank);
    // These two rows replace the default speed range of the helper with the one that admits 0.
    read(WeaponPrefabs::FLAME_THROWER, t.flameThrower, FLAME_SPEED);
    read(WeaponPrefabs::AIRCRAFT, t.aircraft, FLAME_SPEED);
    return t;
}

// ReadWeaponTuning does the parsing; LoadAsset opens the file and wraps the outcome in the Result,
// so a caller has to check it before using the tuning.
Result<WeaponTuning> LoadWeaponTuning(const std::filesystem::path& file) {
    return LoadAsset(file, ReadWeaponTuning);
}

// The module builders capture this and read units_ and tuning_ when they run, not when they are
// registered. The object must therefore stay alive and at the same address for as long as its
// module prefabs can be built. The balance is only needed during construction, since the part used
// is copied.
WeaponPrefabs::WeaponPrefabs(const Balance& balance, UnitLevelTable units, WeaponTuning tuning)
    : units_(std::move(units)), tuning_(tuning) {
    // Visuals in pool-index order. Shapes point along +z, the way a record flies.
    enum class Kind { Plain, Area, Rocket };
    // One shot's appearance and behaviour. The kind decides three things at once: which component
    // the prefab gets, whether the shot is drawn as a record row, and whether it is marked in
    // effects_.
    struct Look {
        const char* name;
        Kind kind;
        RenderShape shape;
        Color color;
        Vector3 size;
    };
    // The position in this table is the pool index: RifleBullet is 0, Rocket is 3, MobBullet is 5.
    // A row inserted in the middle shifts each later index, so pools that ask by number would get
    // another shot.
    const Look looks[] = {
        // The guns' shots are warm tracers drawn out along their flight: nothing like the
        // round cyan experience orbs they fly among.
        {"RifleBullet",
         Kind::Plain,
         RenderShape::Cylinder,
         {1.0f, 0.82f, 0.3f, 1},
         {0.14f, 1.0f, 0.14f}},
        {"FlameSpark", Kind::Plain, RenderShape::Sphere, {1.0f, 0.6f, 0.2f, 1}, {0.3f, 0.3f, 0.3f}},
        {"TankShell",
         Kind::Area,
         RenderShape::Cylinder,
         {0.9f, 0.8f, 0.3f, 1},
         {0.35f, 0.7f, 0.35f}},
        {"Rocket", Kind::Rocket, RenderShape::Cylinder, {0.9f, 0.9f, 0.95f, 1}, {0.3f, 0.9f, 0.3f}},
        {"TurretBullet",
         Kind::Area,
         RenderShape::Cylinder,
         {1.0f, 0.55f, 0.12f, 1},
         {0.22f, 1.1f, 0.22f}},
        {"MobBullet", Kind::Plain, RenderShape::Sphere, {1.0f, 0.25f, 0.3f, 1}, {0.4f, 0.4f, 0.4f}},
    };
    // Shared by the record rows and the prefabs, so a shot glows the same whichever way it is
    // drawn.
    constexpr float GLOW = 0.6f;
    for (const Look& look : looks) {
        // Only cylinders need turning to lie along the flight; a sphere looks the same from any
        // side.
        const Quaternion tilt =
            look.shape == RenderShape::Cylinder ? ALONG_Z : Quaternion::Identity();
        // The shots that fly as records are drawn as rows of the very shape the copy draws;
        // the rocket flies on its own object.
        shotLooks_.push_back(
            look.kind == Kind::Rocket
                ? nullptr
                : std::make_shared<const std::vector<MeshSetShape>>(std::vector<MeshSetShape>{
                      {look.shape, look.color, look.size, Vector3::Zero(), tilt, GLOW}}));
        // Pushed once per look, like shotLooks_ and visuals_, so the three lists keep equal
        // lengths and one index fits them all. It is true for the area shots, indices 2 and 4.
        effects_.push_back(look.kind == Kind::Area);
        // The look and its tilt are captured by value, because the table is a local of the
        // constructor and is gone by the time the prefab is built.
        visuals_.push_back(
            std::make_unique<Prefab>(look.name, [look, tilt](Scene& scene) -> GameObject& {
                GameObject& go = scene.CreateObject(look.name);
                go.AddComponent<MeshRenderer>(look.shape, look.color, look.size, Vector3::Zero(),
                                              tilt)
                    .emissive = GLOW;
                // Area shots and rockets are given the mobs layer as their mask. Plain shots
                // receive no mask here; MobBullet is one of them, so mobs would be the wrong
                // target for the whole group.
                const int32_t mobs = LayerMask::MaskOf(GameLayers::MOBS);
                switch (look.kind) {
                    case Kind::Plain:
                        go.AddComponent<BulletBehaviour>();
                        break;
                    case Kind::Area:
                        go.AddComponent<AOEBullet>().mask = mobs;
                        break;
                    case Kind::Rocket:
                        go.AddComponent<Rocket>().mask = mobs;
                        break;
                }
                return go;
            }));
    }

    // Wraps a module's own build function with what the modules have in common: plate, skin,
    // upgrade levels and feedback. The build function is copied into the prefab, while kind is
    // kept as a bare pointer, so it must be a string that outlives the prefab, such as the class
    // constants used below.
    auto module = [this](const char* kind, auto build) {
        modules_.push_back(
            std::make_unique<Prefab>(kind, [this, kind, build](Scene& scene) -> GameObject& {
                // The whole assembly sits between BeginBuild and EndBuild, so fields filled in
                // after AddComponent, such as turretBody or the upgrade levels, are set before the
                // build is closed. Any new exit from this function has to close it too.
                scene.BeginBuild();
                auto& gun = build(scene);
                GameObject& go = gun.gameObject();
                // The result is used without a null check, so every build function has to return a
                // module that has a "Body" child. The plate, the level looks and the marker all
                // hang from it.
                Transform& body = *go.transform().Find("Body");
                MeshRenderer& plate = body.gameObject().AddComponent<MeshRenderer>(
                    RenderShape::Box, PLATE, Vector3{1.8f, 0.3f, 1.8f});
                // The craft's skin colours the plate.
                body.gameObject().AddComponent<SkinPart>().renderers.emplace_back(plate);
                UpgradeUnit& unit = go.AddComponent<UpgradeUnit>();
                unit.upgradeType = kind;
                // Find gives null for a kind the table does not know, and AddLevels then falls
                // back to a single level without rows.
                AddLevels(scene, body, unit, units_.Find(kind));
                ModulePrefabs::AddFeedback(scene, go);
                scene.EndBuild();
                return go;
            }));
    };

    // The barrels are children of the turret and the turret is handed over as turretBody, so
    // turning that one transform carries both muzzles with it. The plate belongs to the body and
    // stays put.
    module(FORWARD_TURRET, [this](Scene& scene) -> ForwardTurretModule& {
        auto& gun = ModuleBuilder::Build<ForwardTurretModule>(scene, FORWARD_TURRET, {});
        gun.speed = tuning_.forwardTurret.speed;
        gun.timer = tuning_.forwardTurret.timer;
        gun.bulletLayer = GameLayers::PLAYER_BULLETS;
        Transform& body = *gun.transform().Find("Body");
        GameObject& turret = Child(scene, "Turret", body, {0, 0.45f, 0});
        turret.AddComponent<MeshRenderer>(RenderShape::Cylinder, STEEL, Vector3{1.0f, 0.35f, 1.0f});
        gun.turretBody = &turret.transform();
        for (float x : {-0.22f, 0.22f}) {  // the barrel pair
            // With the gunner at z = 0.55 and a barrel of 1.0, the muzzle ends up at z = 1.05 in
            // the turret's space. The drawn cylinder has the same length of 1.0.
            Soldier& s = MakeSoldier(scene, turret.transform(), {x, 0.1f, 0.55f}, 1.0f);
            s.gameObject().AddComponent<MeshRenderer>(RenderShape::Cylinder, ACCENT,
                                                      Vector3{0.16f, 1.0f, 0.16f}, Vector3::Zero(),
                                                      ALONG_Z);
        }
        return gun;
    });

    module(ROCKET, [this](Scene& scene) -> RocketModule& {
        auto& gun = ModuleBuilder::Build<RocketModule>(scene, ROCKET, {});
        gun.speed = tuning_.rocket.speed;
        gun.timer = tuning_.rocket.timer;
        // The rocket pod is the one module that takes an angle range from its tuning row.
        gun.angleRange = tuning_.rocket.angleRange;
        Transform& body = *gun.transform().Find("Body");
        GameObject& pod = Child(scene, "Turret", body, {0, 0.6f, 0});
        pod.AddComponent<MeshRenderer>(RenderShape::Box, STEEL, Vector3{1.2f, 0.6f, 0.9f});
        gun.turretBody = &pod.transform();
        // Three columns by two rows make six gunners, each with its own muzzle at z = 0.2 + 0.4 =
        // 0.6 in the pod's space. All hang from the pod and turn with it.
        for (float x : {-0.35f, 0.0f, 0.35f}) {  // a pod of upward-slanted tubes
            for (float y : {-0.12f, 0.14f}) {
                Soldier& s = MakeSoldier(scene, pod.transform(), {x, y, 0.2f}, 0.8f);
                s.gameObject().AddComponent<MeshRenderer>(RenderShape::Cylinder, ACCENT,
                                                          Vector3{0.22f, 0.8f, 0.22f},
                                                          Vector3::Zero(), ALONG_Z);
            }
        }
        return gun;
    });

    module(STORMTROOPER, [this](Scene& scene) -> StormtrooperModule& {
        auto& gun = ModuleBuilder::Build<StormtrooperModule>(scene, STORMTROOPER, {});
        gun.speed = tuning_.stormtrooper.speed;
        gun.timer = tuning_.stormtrooper.timer;
        gun.bulletLayer = GameLayers::PLAYER_BULLETS;
        Transform& body = *gun.transform().Find("Body");
        // One rifleman in front and two behind. They stand directly on the body, and no turretBody
        // is set for this module.
        const Vector3 spots[] = {
            {0.0f, 0.15f, 0.45f}, {-0.5f, 0.15f, -0.35f}, {0.5f, 0.15f, -0.35f}};
        for (Vector3 spot : spots) {  // three riflemen: body, head, rifle
            Soldier& s = MakeSoldier(scene, body, spot, 0.6f);
            GameObject& go = s.gameObject();
            go.AddComponent<MeshRenderer>(RenderShape::Cylinder, ACCENT, Vector3{0.3f, 0.5f, 0.3f},
                                          Vector3{0, 0.25f, 0});
            go.AddComponent<MeshRenderer>(RenderShape::Sphere, PLATE, Vector3::One() * 0.25f,
                                          Vector3{0, 0.62f, 0});
            go.AddComponent<MeshRenderer>(RenderShape::Cylinder, STEEL, Vector3{0.07f, 0.6f, 0.07f},
                                          Vector3{0.12f, 0.35f, 0.0f}, ALONG_Z);
        }
        return gun;
    });

    module(TANK, [this](Scene& scene) -> TankModule& {
        auto& gun = ModuleBuilder::Build<TankModule>(scene, TANK, {});
        gun.speed = tuning_.tank.speed;
        gun.timer = tuning_.tank.timer;
        gun.bulletLayer = GameLayers::PLAYER_BULLETS;
        Transform& body = *gun.transform().Find("Body");
        // A single gunner with a barrel of 2.0, which puts the muzzle 1.0 ahead of its centre. The
        // heavy barrel below is a mesh on the same object, so it moves with the gunner.
        Soldier& s = MakeSoldier(scene, body, {0, 0.55f, 0}, 2.0f);
        GameObject& go = s.gameObject();
        go.AddComponent<MeshRenderer>(RenderShape::Box, STEEL, Vector3{1.0f, 0.45f, 1.1f});
        go.AddComponent<MeshRenderer>(RenderShape::Cylinder, STEEL, Vector3{0.32f, 1.6f, 0.32f},
                                      Vector3{0, 0.05f, 0.9f}, ALONG_Z);  // the heavy barrel
        return gun;
    });

    module(FLAME_THROWER, [this](Scene& scene) -> FlameThrowerModule& {
        auto& gun = ModuleBuilder::Build<FlameThrowerModule>(scene, FLAME_THROWER, {});
        gun.timer = tuning_.flameThrower.timer;
        Transform& body = *gun.transform().Find("Body");
        Soldier& s = MakeSoldier(scene, body, {0, 0.45f, 0.3f}, 0.9f);
        GameObject& go = s.gameObject();
        go.AddComponent<MeshRenderer>(RenderShape::Cylinder, STEEL, Vector3{0.6f, 0.5f, 0.6f});
        go.AddComponent<MeshRenderer>(RenderShape::Cone, ACCENT, Vector3{0.45f, 0.7f, 0.45f},
                                      Vector3{0, 0, 0.45f}, ALONG_Z);  // the nozzle
        // The flame volume: its scale is the box that hurts (a marker for the box query, on
        // the default layer so it touches nothing).
        GameObject& flame = Child(scene, "FlameBox", go.transform(), {0, 0, 2.4f});
        flame.transform().SetLocalScale({1.6f, 1.2f, 3.2f});
        flame.AddComponent<BoxCollider>().isTrigger = true;
        // The effect loops but does not start by itself; the gunner gets it through fx. It shares
        // its object with the Soldier and the gun's meshes, so deactivateWhenDone has to stay
        // false: switching the object off at the end would take the whole gun with it.
        auto& fx = go.AddComponent<ParticleEffect>();
        fx.kind = ParticleKind::Flame;
        fx.color = {1.0f, 0.55f, 0.15f, 1.0f};
        fx.size = 3.0f;
        fx.duration = 0.5f;
        fx.loop = true;
        fx.playOnAwake = false;
        fx.deactivateWhenDone = false;
        s.fx = &fx;
        return gun;
    });

    module(GUARD, [](Scene& scene) -> GuardModule& {
        auto& carrier = ModuleBuilder::Build<GuardModule>(scene, GUARD, {});
        Transform& body = *carrier.transform().Find("Body");
        GameObject& pylon = Child(scene, "Pylon", body, {0, 0.3f, 0});
        pylon.AddComponent<MeshRenderer>(RenderShape::Cylinder, STEEL, Vector3{0.7f, 0.6f, 0.7f},
                                         Vector3{0, 0.3f, 0});
        pylon.AddComponent<MeshRenderer>(RenderShape::Torus, ACCENT, Vector3{1.9f, 1.5f, 1.9f},
                                         Vector3{0, 0.55f, 0});
        // The rotating body: the guards' parent, spun at the craft's centre or left still
        // while the guards travel the outline.
        GameObject& spin = Child(scene, "GuardBody", body, {0, 0.5f, 0});
        constexpr int GUARDS = 3;
        for (int i = 0; i < GUARDS; ++i) {
            GameObject& go = Child(scene, "Guard", spin.transform());
            // The guards share one position and differ only in heading: 360 * i / 3 gives 0, 120
            // and 240 degrees. The product is a float, so the division loses nothing if the count
            // changes to one that does not divide 360.
            go.transform().SetLocalRotation(
                Quaternion::Euler(0.0f, 360.0f * static_cast<float>(i) / GUARDS, 0.0f));
            // Kinematic and without gravity, so the physics step does not push the guard or let it
            // fall; it goes where its transform is put.
            auto& rb = go.AddComponent<Rigidbody>();
            rb.isKinematic = true;
            rb.useGravity = false;
            go.AddComponent<Guard>();
            // A shield disc on a glowing core: it blocks shots and rams mobs.
            GameObject& shield = Child(scene, "Shield", go.transform());
            // Only the shield child, which carries the trigger, is put on the guards layer. The
            // guard object above it keeps the layer it was created with.
            shield.SetLayer(GameLayers::GUARDS);
            auto& trigger = shield.AddComponent<SphereCollider>();
            trigger.isTrigger = true;
            trigger.radius = 0.85f;
            shield
                .AddComponent<MeshRenderer>(RenderShape::Sphere, Color{0.55f, 0.95f, 1.0f, 1},
                                            Vector3::One() * 0.9f)
                .emissive = 0.6f;
            shield
                .AddComponent<MeshRenderer>(RenderShape::Box, ACCENT, Vector3{1.7f, 0.9f, 0.2f},
                                            Vector3{0, 0, -0.45f})
                .emissive = 0.3f;
        }
        return carrier;
    });

    module(AIRCRAFT, [this](Scene& scene) -> AircraftModule& {
        auto& carrier = ModuleBuilder::Build<AircraftModule>(scene, AIRCRAFT, {});
        carrier.speed = tuning_.aircraft.speed;
        carrier.timer = tuning_.aircraft.timer;
        Transform& body = *carrier.transform().Find("Body");
        // A runway deck with its stripe and a small tower.
        body.gameObject().AddComponent<MeshRenderer>(
            RenderShape::Box, STEEL, Vector3{1.5f, 0.12f, 1.6f}, Vector3{0, 0.2f, 0});
        body.gameObject().AddComponent<MeshRenderer>(
            RenderShape::Box, PIP, Vector3{0.12f, 0.13f, 1.3f}, Vector3{0, 0.21f, 0});
        body.gameObject().AddComponent<MeshRenderer>(
            RenderShape::Box, PLATE, Vector3{0.35f, 0.6f, 0.35f}, Vector3{0.55f, 0.5f, 0.5f});
        // The aircraft object sits over the deck, and the plane is its child one unit higher, so
        // the visible parts and the damage box follow when this object moves or turns.
        GameObject& craft = Child(scene, "Aircraft", body, {0, 1.2f, 0});
        craft.AddComponent<Aircraft>();
        // The plane: its nose along its +x, the way it travels round the craft (it faces the
        // centre and goes counter-clockwise).
        GameObject& plane = Child(scene, "Plane", craft.transform(), {0, 1.0f, 0});
        plane.transform().SetLocalScale(Vector3::One() * 1.5f);
        // The product applies ALONG_Z first, laying the cylinder or cone along +z, and then turns
        // that by 90 degrees about y onto +x. Swapping the factors would give another direction.
        const Quaternion nose = Quaternion::Euler(0.0f, 90.0f, 0.0f);
        plane.AddComponent<MeshRenderer>(RenderShape::Cylinder, PLATE, Vector3{0.3f, 1.3f, 0.3f},
                                         Vector3::Zero(), nose * ALONG_Z);
        plane.AddComponent<MeshRenderer>(RenderShape::Cone, ACCENT, Vector3{0.3f, 0.35f, 0.3f},
                                         Vector3{0.8f, 0, 0}, nose * ALONG_Z);
        plane.AddComponent<MeshRenderer>(RenderShape::Box, ACCENT, Vector3{0.4f, 0.06f, 1.5f},
                                         Vector3{0.05f, 0, 0});
        plane.AddComponent<MeshRenderer>(RenderShape::Box, ACCENT, Vector3{0.2f, 0.3f, 0.06f},
                                         Vector3{-0.55f, 0.15f, 0});
        // The damage box: its local scale × 42 is the box's half size.
        GameObject& box = Child(scene, "DamageBox", plane.transform());
        // 0.06 * 42 gives a half size of 2.52. The plane's own scale of 1.5 does not enter, since
        // the local scale is what counts.
        box.transform().SetLocalScale(Vector3::One() * 0.06f);
        carrier.damageTrigger = &box.transform();
        return carrier;
    });

    module(FORCE_FIELD, [](Scene& scene) -> ForceFieldModule& {
        auto& emitter = ModuleBuilder::Build<ForceFieldModule>(scene, FORCE_FIELD, {});
        Transform& body = *emitter.transform().Find("Body");
        GameObject& core = Child(scene, "Emitter", body, {0, 0.5f, 0});
        core.AddComponent<MeshRenderer>(RenderShape::Cylinder, STEEL, Vector3{0.8f, 0.4f, 0.8f});
        core.AddComponent<MeshRenderer>(RenderShape::Sphere, Color{0.5f, 0.9f, 1.0f, 1},
                                        Vector3::One() * 0.6f, Vector3{0, 0.45f, 0})
            .emissive = 0.9f;
        // Two flat rings round the core, sized 1.4 and 2.0, both at the same height.
        for (float r : {1.4f, 2.0f}) {
            core.AddComponent<MeshRenderer>(RenderShape::Torus, ACCENT, Vector3{r, 1.0f, r},
                                            Vector3{0, 0.3f, 0})
                .emissive = 0.5f;
        }
        return emitter;
    });

    // The field round one edge module: at scale 1 a disc of radius 0.5 and its rim, so the
    // system's scale of twice the field's radius shows exactly where it reaches.
    fieldGlow_ = std::make_unique<Prefab>("ForceFieldGlow", [](Scene& scene) -> GameObject& {
        GameObject& go = scene.CreateObject("ForceFieldGlow");
        // The visuals sit on a child so that two scales can work together: the system sizes the
        // root to the field, while the spawn animation plays on the child. On one object they
        // would overwrite each other.
        GameObject& glow = Child(scene, "Glow", go.transform(), {0, 0.12f, 0});
        glow.AddComponent<MeshRenderer>(RenderShape::Disc, Color{0.3f, 0.8f, 1.0f, 0.045f},
                                        Vector3::One())
            .emissive = 0.15f;
        // 1 / 0.85 is about 1.18, so the ring is sized larger than the disc's 1 to bring the rim
        // out to the disc's edge.
        glow.AddComponent<MeshRenderer>(RenderShape::Torus, Color{0.3f, 0.85f, 1.0f, 0.3f},
                                        Vector3{1.0f / 0.85f, 0.4f, 1.0f / 0.85f})
            .emissive = 0.4f;
        auto& grow = glow.AddComponent<SpawnAnimation>();
        grow.time = 0.4f;
        // One curve on all three axes keeps the disc round while it pops in.
        grow.xcurve = grow.ycurve = grow.zcurve = SpawnAnimation::Pop();
        return go;
    });

    // Copied so that the builder does not hold a reference to the balance, which may be gone when
    // a mob is built.
    const ShootingMobBalance shots = balance.shootingMob;
    shootingMob_ = std::make_unique<Prefab>("MobGunner", [shots](Scene& scene) -> GameObject& {
        GameObject& go = scene.CreateObject("MobGunner");
        auto& body = go.AddComponent<ShootingMobBehaviour>();
        // Half of the 1.4 that the drum below measures across, so the collision radius matches the
        // visible body.
        body.colliderRadius = 0.7f;
        body.timeToShoot = shots.timeToShoot;
        body.bulletSpeed = shots.bulletSpeed;
        body.range = shots.range;
        body.bulletDamageFactor = shots.bulletDamageFactor;
        // The reverse of the player's guns: shots go on the mob bullet layer, and the mask picks
        // out team A.
        body.bulletLayer = GameLayers::MOB_BULLETS;
        body.mask = LayerMask::MaskOf(GameLayers::TEAM_A);
        // A squat drum under a dome, and a long dark barrel pointing ahead: the one mob with a
        // gun shows it.
        go.AddComponent<MeshRenderer>(RenderShape::Cylinder, Color{0.55f, 0.14f, 0.26f, 1.0f},
                                      Vector3{1.4f, 0.5f, 1.4f}, Vector3{0, 0.25f, 0});
        go.AddComponent<MeshRenderer>(RenderShape::Sphere, Color{0.75f, 0.2f, 0.35f, 1.0f},
                                      Vector3{1.0f, 0.8f, 1.0f}, Vector3{0, 0.6f, 0});
        go.AddComponent<MeshRenderer>(RenderShape::Cylinder, Color{0.25f, 0.1f, 0.15f, 1.0f},
                                      Vector3{0.32f, 1.2f, 0.32f}, Vector3{0, 0.8f, 0.8f}, ALONG_Z);
        // The muzzle is level with the barrel, at height 0.8, and ahead of the drum, so a shot
        // starts at the gun and not inside the body.
        body.bulletPlace = &Child(scene, "Muzzle", go.transform(), {0, 0.8f, 1.2f}).transform();
        go.AddComponent<Outline>();
        go.AddComponent<Animator>();
        return go;
    });
}

// Returns null for a negative index or one past the end. The sign is tested before the cast, which
// would turn -1 into a huge index. The prefab remains owned by this object.
const Prefab* WeaponPrefabs::BulletVisual(int poolIndex) const {
    if (poolIndex < 0 || poolIndex >= static_cast<int>(visuals_.size())) return nullptr;
    return visuals_[static_cast<size_t>(poolIndex)].get();
}

// Null has two meanings here: the index is out of range, or the shot flies on its own object, as
// the rocket at index 3 does. BulletVisual tells them apart.
MeshSetShapes WeaponPrefabs::BulletLook(int poolIndex) const {
    if (poolIndex < 0 || poolIndex >= static_cast<int>(shotLooks_.size())) return nullptr;
    return shotLooks_[static_cast<size_t>(poolIndex)];
}

// Sets a pool up for one of two ways of flying. Index 0 gets a look and no effect, index 2 a look
// with its prefab as the effect, and index 3 no look but the prefab as the template. An unknown
// index leaves the pool with a count of 0 and all three null. The pool points at prefabs owned
// here, so it must not outlive this object.
void WeaponPrefabs::StockBulletPool(BulletPool& pool, int poolIndex, int count) const {
    const Prefab* visual = BulletVisual(poolIndex);
    pool.count = visual ? count : 0;
    pool.look = BulletLook(poolIndex);
    if (pool.look) {
        pool.templ = nullptr;
        // A look was found, so the index is already known to be in range, and effects_ has the
        // same length.
        pool.effect = effects_[static_cast<size_t>(poolIndex)] ? visual : nullptr;
    } else {
        pool.templ = visual;
        pool.effect = nullptr;
    }
}

// Compares the whole name, case included, and gives null for an unknown kind. The shooting mob,
// the field glow and the shots are not in this list.
const Prefab* WeaponPrefabs::FindModule(std::string_view kind) const {
    for (const auto& m : modules_) {
        if (m->Name() == kind) return m.get();
    }
    return nullptr;
}

// The order is that of registration in the constructor, from the forward turret to the force
// field, and each name returned can be passed to FindModule.
std::vector<std::string> WeaponPrefabs::ModuleKinds() const {
    std::vector<std::string> kinds;
    for (const auto& m : modules_)
        kinds.push_back(m->Name());
    return kinds;
}

}  // namespace dg
