/*
 * Builds the templates for the enemy side: mobs, bosses, the mob handler, experience orbs,
 * effects, popup texts and the boss bullet. The constructor makes them all once from the balance,
 * and a template's function runs later, when a scene needs the object. Mobs and bosses go into one
 * list, which FindMob and MobNames search, while the ordinary mobs are also recorded as plain
 * data. The mini-boss and boss templates hold `this` and read the chest, heal and magnet members
 * when they run, so the EnemyPrefabs object has to outlive them and stay at its address.
 */
#include "content/enemy_prefabs.h"

#include "content/layers.h"
#include "content/pointer_prefabs.h"
#include "enemies/boss_bullet.h"
#include "enemies/dash_object.h"
#include "enemies/diagonal_mob_behaviour.h"
#include "enemies/golem_boss.h"
#include "enemies/mini_boss_behaviour.h"
#include "enemies/mob_behaviour.h"
#include "enemies/mob_handler.h"
#include "enemies/whale_boss.h"
#include "enemies/worm_boss.h"
#include "interface/popup_text.h"
#include "platform/math/mathf.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/animator.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_set.h"
#include "platform/render/outline.h"
#include "platform/render/particle_effect.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/ui/text.h"
#include "progression/experience_object.h"
#include "scenery/explosion_particle.h"

namespace dg {

namespace {

// Decides which behaviour component a body gets. MiniBoss is also the one kind kept out of the
// plain data in `ordinary_`.
enum class BodyKind { Plain, Diagonal, MiniBoss };

// Each kind's outline differs from every other's, so the kinds tell apart without colour.
enum class Silhouette { SpikedCrab, TallRunner, FlatBrute, Dart };

// One row of the table the constructor walks. The name serves as both the template's name and the
// key for FindMob, and the size sets the look and the collider together.
struct MobLook {
    const char* name;
    BodyKind kind;
    Silhouette silhouette;
    Color color;
    float size;  // world units across
};

// Warm colours for the enemy side.
constexpr MobLook MOBS[] = {
    {"MobCrab", BodyKind::Plain, Silhouette::SpikedCrab, {0.90f, 0.30f, 0.20f, 1.0f}, 1.2f},
    {"MobRay", BodyKind::Plain, Silhouette::TallRunner, {1.00f, 0.55f, 0.15f, 1.0f}, 1.0f},
    {"MobBrute", BodyKind::Plain, Silhouette::FlatBrute, {0.60f, 0.15f, 0.45f, 1.0f}, 2.0f},
    {"MobArrow", BodyKind::Diagonal, Silhouette::Dart, {0.85f, 0.20f, 0.60f, 1.0f}, 1.1f},
    {"MiniBossCrab", BodyKind::MiniBoss, Silhouette::SpikedCrab, {1.00f, 0.35f, 0.10f, 1.0f}, 3.2f},
};

// The bosses are built from several shapes each, so that each reads at a glance by its
// outline and is far bigger than any mob.
constexpr Color GOLEM_STONE{0.58f, 0.52f, 0.46f, 1.0f};
constexpr Color WHALE_BLUE{0.22f, 0.36f, 0.72f, 1.0f};
constexpr Color WORM_GREEN{0.40f, 0.72f, 0.22f, 1.0f};
constexpr Color BOSS_EYES{1.0f, 0.45f, 0.1f, 1.0f};
constexpr Color MARKER_RED{1.0f, 0.2f, 0.15f, 0.55f};
// Over the tallest boss (the golem's head is at 5.8).
constexpr float BOSS_PLATE_HEIGHT = 7.0f;

// Darker by `s`, as opaque as before.
constexpr Color Shade(Color c, float s) {
    // Shade(GOLEM_STONE, 0.8f), for example, turns red 0.58 into 0.464 and leaves alpha at 1.
    // Factors above 1 would brighten, with nothing to clamp the result.
    return {c.r * s, c.g * s, c.b * s, c.a};
}

GameObject& Part(Scene& scene, const char* name, Transform& parent, Vector3 local) {
    GameObject& go = scene.CreateObject(name, &parent);
    go.transform().SetLocalPosition(local);
    return go;
}

// Several calls on one object give it several renderers; sizes and offsets are in the object's own
// frame, so all its shapes move and turn with it.
void AddShape(GameObject& go, RenderShape shape, Color color, Vector3 size, Vector3 offset,
              Quaternion turn = Quaternion::Identity(), float emissive = 0.0f) {
    go.AddComponent<MeshRenderer>(shape, color, size, offset, turn).emissive = emissive;
}

// The long arrow that shows a coming dash; hidden until a dash is announced.
DashObject& AddDashMarker(Scene& scene, Transform& body) {
    // A child of the boss, so the arrow turns with it and points along its +z. It lies 0.15 above
    // the ground.
    GameObject& go = Part(scene, "DashMarker", body, {0.0f, 0.15f, 0.0f});
    // The shaft is 16 long around z = 10, so it runs from 2 to 18. The head, 3 long around z = 19,
    // starts at 17.5 and overlaps it, which leaves no gap between them.
    AddShape(go, RenderShape::Box, MARKER_RED, {1.4f, 0.08f, 16.0f}, {0.0f, 0.0f, 10.0f}, {}, 0.8f);
    AddShape(go, RenderShape::Cone, MARKER_RED, {3.2f, 3.0f, 0.1f}, {0.0f, 0.0f, 19.0f},
             Quaternion::Euler(90.0f, 0.0f, 0.0f), 0.8f);
    DashObject& marker = go.AddComponent<DashObject>();
    go.SetActive(false);
    return marker;
}

// Places a mirrored pair at -x and +x, glowing at full strength; z has to be positive for the eyes
// to be on the front.
void Eyes(GameObject& go, float x, float y, float z, float size) {
    for (const float side : {-1.0f, 1.0f})
        AddShape(go, RenderShape::Sphere, BOSS_EYES, Vector3::One() * size, {side * x, y, z}, {},
                 1.0f);
}

// The shapes of a mob `s` across, standing on y = 0 and facing +z like its handler: one list
// per kind, shared by every body of that kind (MeshSet).
MeshSetShapes BuildMobLook(Silhouette silhouette, Color color, float s, float emissive) {
    // Built once per table row and then only shared, so the bodies of a kind do not each hold
    // their own copy of the list.
    auto shapes = std::make_shared<std::vector<MeshSetShape>>();
    const Color dark = Shade(color, 0.6f);
    // Shapes are written for a body of size 1, and `add` scales both size and offset by `s`. The
    // crab's shell, 0.9 wide here, becomes 1.08 for MobCrab at 1.2 and 2.88 for MiniBossCrab at
    // 3.2. Scaling only one of the two would pull the parts apart or push them into each other.
    const auto add = [&](RenderShape shape, Color c, Vector3 size, Vector3 offset,
                         Quaternion turn = Quaternion::Identity()) {
        shapes->emplace_back(shape, c, size * s, offset * s, turn, emissive);
    };
    switch (silhouette) {
        case Silhouette::SpikedCrab: {
            // A low shell ringed by spikes, with two claws ahead.
            add(RenderShape::Sphere, color, {0.9f, 0.5f, 0.75f}, {0.0f, 0.3f, 0.0f});
            constexpr int SPIKES = 7;
            for (int i = 0; i < SPIKES; ++i) {
                // The half step keeps the front free for the claws: the first spike is at about
                // 25.7 degrees and the last at about 334.3, while the fourth, 360 * 3.5 / 7 = 180,
                // points straight back.
                const float yaw = 360.0f * (static_cast<float>(i) + 0.5f) / SPIKES;
                const float a = yaw * Mathf::DEG2_RAD;
                // Sine goes to x and cosine to z because a yaw of 0 faces +z.
                const Vector3 out{Mathf::Sin(a), 0.0f, Mathf::Cos(a)};
                // The right-hand rotation applies first: it tips the cone from upright to pointing
                // ahead, and the yaw then swings it outwards along `out`. Swapped, the spikes
                // would not follow the ring.
                add(RenderShape::Cone, dark, {0.16f, 0.4f, 0.16f}, out * 0.5f + Vector3{0, 0.3f, 0},
                    Quaternion::Euler(0.0f, yaw, 0.0f) * Quaternion::Euler(90.0f, 0.0f, 0.0f));
            }
            for (const float side : {-1.0f, 1.0f})
                add(RenderShape::Sphere, dark, {0.3f, 0.2f, 0.35f}, {side * 0.35f, 0.25f, 0.5f});
            break;
        }
        case Silhouette::TallRunner:
            // A tall spire with a ball on top: the only mob that stands high.
            add(RenderShape::Cone, color, {0.7f, 1.6f, 0.7f}, {0.0f, 0.8f, 0.0f});
            // Covers the cone's tip, which ends at y = 1.6: the ball reaches from 1.375 to 1.725.
            add(RenderShape::Sphere, dark, Vector3::One() * 0.35f, {0.0f, 1.55f, 0.0f});
            break;
        case Silhouette::FlatBrute:
            // A wide low slab with two horns: the widest and flattest mob.
            add(RenderShape::Box, color, {1.0f, 0.35f, 0.7f}, {0.0f, 0.18f, 0.0f});
            add(RenderShape::Box, dark, {0.6f, 0.2f, 0.35f}, {0.0f, 0.45f, -0.05f});
            // The angle carries the side's sign, so both horns lean outwards from the middle.
            for (const float side : {-1.0f, 1.0f})
                add(RenderShape::Cone, dark, {0.18f, 0.45f, 0.18f}, {side * 0.4f, 0.55f, 0.25f},
                    Quaternion::Euler(0.0f, 0.0f, side * -25.0f));
            break;
        case Silhouette::Dart:
            // A flat arrowhead pointing where it flies, with a fin standing up at the back.
            add(RenderShape::Cone, color, {0.9f, 1.3f, 0.25f}, {0.0f, 0.2f, 0.0f},
                Quaternion::Euler(90.0f, 0.0f, 0.0f));
            add(RenderShape::Box, dark, {0.06f, 0.45f, 0.4f}, {0.0f, 0.45f, -0.4f});
            break;
    }
    return shapes;
}

}  // namespace

// Called at the end of the constructor, since the golem and the whale take the bullet's address
// here and not when they are built. With bossBullet_ still unset they would keep a null template
// for good.
void EnemyPrefabs::AddBosses(const BossBalance& bosses) {
    const Prefab* shot = bossBullet_.get();
    // Copied so that the template does not refer to the caller's balance, which may be gone when
    // the boss is built; the whale and the worm do the same.
    const GolemBalance golem = bosses.golem;
    mobs_.push_back(std::make_unique<
                    Prefab>("BossGolem", [this, shot, golem](Scene& scene) -> GameObject& {
        GameObject& go = scene.CreateObject("BossGolem");
        auto& boss = go.AddComponent<GolemBoss>();
        boss.title = "THE GOLEM";
        boss.colliderRadius = 3.0f;
        boss.speed = golem.speed;
        boss.moveTimer = golem.moveTimer;
        boss.bulletCount = golem.bulletCount;
        boss.shootDamage = golem.shootDamage;
        boss.bulletTemplate = shot;
        // Read through `this` each time a golem is built, unlike `shot`, so a chest, heal or
        // magnet template set after the constructor still counts.
        boss.chest = chest_;
        boss.heal = heal_;
        boss.magnet = magnet_;
        AddShape(go, RenderShape::Box, GOLEM_STONE, {4.4f, 3.6f, 3.0f}, {0.0f, 2.2f, 0.0f});
        AddShape(go, RenderShape::Sphere, GOLEM_STONE, Vector3::One() * 2.2f, {0.0f, 4.7f, 0.3f});
        for (const float side : {-1.0f, 1.0f}) {
            AddShape(go, RenderShape::Box, Shade(GOLEM_STONE, 0.8f), {1.3f, 3.4f, 1.3f},
                     {side * 3.0f, 2.0f, 0.4f});
            AddShape(go, RenderShape::Sphere, Shade(GOLEM_STONE, 0.7f), Vector3::One() * 1.6f,
                     {side * 3.0f, 0.4f, 0.6f});
        }
        Eyes(go, 0.45f, 4.9f, 1.25f, 0.45f);
        // The marker starts inactive, and its DashObject is handed to the boss to use when it
        // dashes.
        boss.dashObject = &AddDashMarker(scene, go.transform());
        MarkBoss(scene, go, BOSS_PLATE_HEIGHT);
        go.AddComponent<Outline>();
        go.AddComponent<Animator>();
        return go;
    }));

    const WhaleBalance whale = bosses.whale;
    mobs_.push_back(
        std::make_unique<Prefab>("BossWhale", [this, shot, whale](Scene& scene) -> GameObject& {
            GameObject& go = scene.CreateObject("BossWhale");
            auto& boss = go.AddComponent<WhaleBoss>();
            boss.title = "THE WHALE";
            boss.colliderRadius = 4.0f;
            boss.shootTimer = whale.shootTimer;
            boss.shootDamage = whale.shootDamage;
            boss.bulletTemplate = shot;
            boss.chest = chest_;
            boss.heal = heal_;
            boss.magnet = magnet_;
            // The body is 9.5 long, so its nose is at z = 4.75. The paler sphere below is lower
            // and narrower and shows as a belly.
            AddShape(go, RenderShape::Sphere, WHALE_BLUE, {4.8f, 3.2f, 9.5f}, {0.0f, 1.6f, 0.0f});
            AddShape(go, RenderShape::Sphere, Color{0.78f, 0.84f, 0.92f, 1.0f}, {3.8f, 1.8f, 7.6f},
                     {0.0f, 0.9f, 0.5f});
            AddShape(go, RenderShape::Box, Shade(WHALE_BLUE, 0.8f), {6.0f, 0.4f, 1.8f},
                     {0.0f, 1.8f, -5.6f});
            AddShape(go, RenderShape::Box, Shade(WHALE_BLUE, 0.8f), {1.0f, 1.6f, 2.4f},
                     {0.0f, 3.4f, -1.0f});
            Eyes(go, 1.9f, 2.2f, 2.6f, 0.5f);
            // The muzzles sit on a fan ahead of the whale: the first on the left, the middle one
            // (the volley's) straight ahead when their count is odd.
            const int n = whale.muzzles;
            for (int i = 0; i < n; ++i) {
                // `t` runs from -0.5 to 0.5 across the fan, and a single muzzle gets 0, which also
                // avoids dividing by n - 1 = 0. With 3 muzzles and a fan of 60 degrees the angles
                // are -30, 0 and 30.
                const float t =
                    n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) - 0.5f : 0.0f;
                const float a = t * whale.fanDegrees * Mathf::DEG2_RAD;
                const Vector3 out{Mathf::Sin(a), 0.0f, Mathf::Cos(a)};
                // At 5.2 from the centre the middle muzzle sits just beyond the nose. At -30
                // degrees the position is about (-2.6, 0, 4.5), to the left.
                GameObject& muzzle = Part(scene, "Muzzle", go.transform(), out * 5.2f);
                // Only the barrel's shape is turned along `out`. The muzzle object keeps its own
                // rotation unturned, so its direction lies in its position relative to the whale.
                AddShape(muzzle, RenderShape::Cylinder, Color{0.12f, 0.16f, 0.3f, 1.0f},
                         {0.7f, 1.4f, 0.7f}, {0.0f, 1.6f, 0.0f},
                         Quaternion::LookRotation(out) * Quaternion::Euler(90.0f, 0.0f, 0.0f));
                boss.directions.emplace_back(&muzzle.transform());
            }
            MarkBoss(scene, go, BOSS_PLATE_HEIGHT);
            go.AddComponent<Outline>();
            go.AddComponent<Animator>();
            return go;
        }));

    const WormBalance worm = bosses.worm;
    // No bullet is captured: the worm is given a speed and a dash timer but no shot.
    mobs_.push_back(std::make_unique<Prefab>("BossWorm", [this, worm](Scene& scene) -> GameObject& {
        GameObject& go = scene.CreateObject("BossWorm");
        auto& boss = go.AddComponent<WormBoss>();
        boss.title = "THE WORM";
        boss.colliderRadius = 2.6f;
        boss.speed = worm.speed;
        boss.dashTimer = worm.dashTimer;
        boss.chest = chest_;
        boss.heal = heal_;
        boss.magnet = magnet_;
        // Segments shrinking toward the tail, the head in front with two horns.
        constexpr int SEGMENTS = 6;
        for (int i = 0; i < SEGMENTS; ++i) {
            // Sizes fall from 3.2 at the head to 3.2 - 0.3 * 5 = 1.7 at the tail. A larger segment
            // count needs a smaller step, since the size would reach zero or less from the twelfth
            // segment on.
            const float size = 3.2f - 0.3f * static_cast<float>(i);
            const Color shade = i % 2 == 0 ? WORM_GREEN : Shade(WORM_GREEN, 0.8f);
            // Raised by half its size, each segment rests on y = 0. The centres run back from z =
            // 1.2 in steps of 2.1, the last at -9.3.
            AddShape(go, RenderShape::Sphere, shade, Vector3::One() * size,
                     {0.0f, size * 0.5f, 1.2f - 2.1f * static_cast<float>(i)});
        }
        for (const float side : {-1.0f, 1.0f}) {
            // The turn about x leans the horns back, and the signed turn about z spreads them
            // apart.
            AddShape(go, RenderShape::Cone, Color{0.9f, 0.85f, 0.6f, 1.0f}, {0.6f, 1.6f, 0.6f},
                     {side * 0.9f, 3.4f, 1.6f}, Quaternion::Euler(-25.0f, 0.0f, side * -20.0f));
        }
        Eyes(go, 0.8f, 2.2f, 2.6f, 0.5f);
        boss.dashObject = &AddDashMarker(scene, go.transform());
        MarkBoss(scene, go, BOSS_PLATE_HEIGHT);
        go.AddComponent<Outline>();
        go.AddComponent<Animator>();
        return go;
    }));
}

// Order matters here: a mob's prefab has to be in mobs_ before its data entry can point to it, and
// the boss bullet has to exist before AddBosses runs.
EnemyPrefabs::EnemyPrefabs(const Balance& balance) {
    for (const MobLook& look : MOBS) {
        // Made outside the template's function, so every body built from this row shares one list.
        // Mini-bosses also get a glow of 0.35 to set them off from MobCrab, whose silhouette they
        // share.
        const MeshSetShapes shapes = BuildMobLook(look.silhouette, look.color, look.size,
                                                  look.kind == BodyKind::MiniBoss ? 0.35f : 0.0f);
        // The row and the shared list are captured by value. When mobs_ grows, only the owning
        // pointers move and the prefabs stay put, so the raw pointer recorded in ordinary_ below
        // remains valid.
        mobs_.push_back(
            std::make_unique<Prefab>(look.name, [this, look, shapes](Scene& scene) -> GameObject& {
                GameObject& go = scene.CreateObject(look.name);
                MobBehaviour* body = nullptr;
                // Every kind has to set `body`, which is used right after the switch; a new
                // BodyKind without a case here would leave it null.
                switch (look.kind) {
                    case BodyKind::Plain:
                        body = &go.AddComponent<MobBehaviour>();
                        break;
                    case BodyKind::Diagonal:
                        body = &go.AddComponent<DiagonalMobBehaviour>();
                        // Must agree with the data entry below, where playerDirection is true only
                        // for Plain.
                        body->playerDirection = false;
                        break;
                    case BodyKind::MiniBoss: {
                        auto& boss = go.AddComponent<MiniBossBehaviour>();
                        // Read when the mini-boss is built, so it is whatever chest_ holds at that
                        // time.
                        boss.chestTemplate = chest_;
                        body = &boss;
                        break;
                    }
                }
                // Half the size across, so look and contact grow together: 1.2 gives 0.6 for
                // MobCrab, and 3.2 gives 1.6 for the mini-boss. The data entry repeats this
                // formula, and the two have to change together.
                body->colliderRadius = look.size * 0.5f;
                go.AddComponent<MeshSet>(shapes);
                go.AddComponent<Outline>();
                go.AddComponent<Animator>();
                return go;
            }));
        // Plain and diagonal bodies only hold their kind's values and look: the same as data.
        if (look.kind != BodyKind::MiniBoss)
            ordinary_.Add(mobs_.back().get(), {.colliderRadius = look.size * 0.5f,
                                               .playerDirection = look.kind == BodyKind::Plain,
                                               .diagonal = look.kind == BodyKind::Diagonal,
                                               .look = shapes});
    }

    // Copied into a local so that the template captures a plain float and not a reference into the
    // balance.
    const float contactCooldown = balance.mobs.contactCooldown;
    handler_ =
        std::make_unique<Prefab>("MobHandler", [contactCooldown](Scene& scene) -> GameObject& {
            GameObject& go = scene.CreateObject("MobHandler");
            // No collider or body: the handler's contact sphere is its row in the movement
            // system's block, which takes this layer.
            go.SetLayer(GameLayers::MOBS);
            go.AddComponent<MobHandler>().contactCooldown = contactCooldown;
            return go;
        });

    const float orbRadius = balance.collection.orbRadius;
    orb_ = std::make_unique<Prefab>("ExperienceOrb", [orbRadius](Scene& scene) -> GameObject& {
        GameObject& go = scene.CreateObject("ExperienceOrb");
        // The layer of the player's collection mask, the same one the chests use.
        go.SetLayer(GameLayers::COLLECTABLE);
        auto& collider = go.AddComponent<SphereCollider>();
        collider.isTrigger = true;
        // The trigger's size comes from the balance, while the visible ball is fixed at 0.5
        // across: tuning the pickup does not change the look.
        collider.radius = orbRadius;
        auto& mesh =
            go.AddComponent<MeshRenderer>(RenderShape::Sphere, Color{0.35f, 0.9f, 1.0f, 1.0f},
                                          Vector3::One() * 0.5f, Vector3{0, 0.3f, 0});
        mesh.emissive = 0.6f;
        go.AddComponent<ExperienceObject>();
        return go;
    });

    // Makes the templates that differ only in these values. The inner function copies its
    // captures, but `name` is copied as a pointer, so callers have to pass text that lasts, such
    // as a string literal.
    auto effect = [](const char* name, ParticleKind kind, Color color, float size, float duration) {
        return std::make_unique<Prefab>(name, [=](Scene& scene) -> GameObject& {
            GameObject& go = scene.CreateObject(name);
            auto& particles = go.AddComponent<ParticleEffect>();
            particles.kind = kind;
            particles.color = color;
            particles.size = size;
            particles.duration = duration;
            go.AddComponent<ExplosionParticle>();
            return go;
        });
    };
    deathPuff_ =
        effect("DeathPuff", ParticleKind::Puff, Color{1.0f, 0.75f, 0.5f, 1.0f}, 2.0f, 0.5f);
    explosion_ =
        effect("Explosion", ParticleKind::Explosion, Color{1.0f, 0.6f, 0.2f, 1.0f}, 4.0f, 0.7f);

    popup_ = std::make_unique<Prefab>("PopupText", [](Scene& scene) -> GameObject& {
        GameObject& go = scene.CreateObject("PopupText");
        // Starts empty; PopupText gets a pointer to this text, which lives on the same object and
        // so lasts as long as it does.
        auto& text = go.AddComponent<Text>("", 40.0f, Color::White());
        text.outline = Color{0.05f, 0.05f, 0.1f, 1.0f};
        go.AddComponent<PopupText>().text = &text;
        return go;
    });

    bossBullet_ = std::make_unique<Prefab>("BossBullet", [](Scene& scene) -> GameObject& {
        GameObject& go = scene.CreateObject("BossBullet");
        go.SetLayer(GameLayers::BULLETS);
        auto& collider = go.AddComponent<SphereCollider>();
        // A trigger reports contacts without pushing, so a shot does not shove what it touches.
        collider.isTrigger = true;
        collider.radius = 0.5f;
        auto& body = go.AddComponent<Rigidbody>();
        body.useGravity = false;
        // Keeps the shot at its height and stops it from tumbling; with gravity off as well, it
        // flies level.
        body.constraints = FreezePositionY | FreezeRotation;
        go.AddComponent<MeshRenderer>(RenderShape::Sphere, Color{0.7f, 0.2f, 1.0f, 1.0f},
                                      Vector3::One() * 0.8f)
            .emissive = 0.5f;
        // A dark core in a bright shell: unlike any of the player's shots.
        go.AddComponent<MeshRenderer>(RenderShape::Sphere, Color{0.25f, 0.0f, 0.35f, 1.0f},
                                      Vector3::One() * 0.45f)
            .emissive = 0.2f;
        go.AddComponent<BossBullet>();
        return go;
    });
    // Last, because the bosses store the bullet template's address.
    AddBosses(balance.bosses);
}

// Compares the exact name, upper and lower case included, and covers bosses as well as mobs. An
// unknown name gives null, which the caller has to check; the pointer stays owned by this object.
const Prefab* EnemyPrefabs::FindMob(std::string_view name) const {
    for (const auto& mob : mobs_) {
        if (mob->Name() == name) return mob.get();
    }
    return nullptr;
}

// Names come in the order of creation: the rows of MOBS first, then BossGolem, BossWhale and
// BossWorm. Each one can be passed to FindMob.
std::vector<std::string> EnemyPrefabs::MobNames() const {
    std::vector<std::string> names;
    for (const auto& mob : mobs_)
        names.push_back(mob->Name());
    return names;
}

}  // namespace dg
