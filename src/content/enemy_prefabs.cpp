#include "content/enemy_prefabs.h"

#include "content/layers.h"
#include "enemies/boss_bullet.h"
#include "enemies/diagonal_mob_behaviour.h"
#include "enemies/mini_boss_behaviour.h"
#include "enemies/mob_behaviour.h"
#include "enemies/mob_handler.h"
#include "interface/popup_text.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/animator.h"
#include "platform/render/mesh_renderer.h"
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

enum class MobKind { Plain, Diagonal, MiniBoss };

struct MobLook {
    const char* name;
    MobKind kind;
    RenderShape shape;
    Color color;
    float size;  // world units across
};

// Warm colours for the enemy side; kinds differ by shape as well as colour.
constexpr MobLook MOBS[] = {
    {"MobCrab", MobKind::Plain, RenderShape::Sphere, {0.90f, 0.30f, 0.20f, 1.0f}, 1.2f},
    {"MobRay", MobKind::Plain, RenderShape::Cone, {1.00f, 0.55f, 0.15f, 1.0f}, 1.0f},
    {"MobBrute", MobKind::Plain, RenderShape::Box, {0.60f, 0.15f, 0.45f, 1.0f}, 2.0f},
    {"MobArrow", MobKind::Diagonal, RenderShape::Cone, {0.85f, 0.20f, 0.60f, 1.0f}, 1.1f},
    {"MiniBossCrab", MobKind::MiniBoss, RenderShape::Sphere, {1.00f, 0.35f, 0.10f, 1.0f}, 3.2f},
};

}  // namespace

EnemyPrefabs::EnemyPrefabs(const Balance& balance) {
    for (const MobLook& look : MOBS) {
        mobs_.push_back(
            std::make_unique<Prefab>(look.name, [this, look](Scene& scene) -> GameObject& {
                GameObject& go = scene.CreateObject(look.name);
                MobBehaviour* body = nullptr;
                switch (look.kind) {
                    case MobKind::Plain:
                        body = &go.AddComponent<MobBehaviour>();
                        break;
                    case MobKind::Diagonal:
                        body = &go.AddComponent<DiagonalMobBehaviour>();
                        body->playerDirection = false;
                        break;
                    case MobKind::MiniBoss: {
                        auto& boss = go.AddComponent<MiniBossBehaviour>();
                        boss.chestTemplate = chest_;
                        body = &boss;
                        break;
                    }
                }
                body->colliderRadius = look.size * 0.5f;
                // Cones point along +z, the way the handler faces.
                const Quaternion tilt = look.shape == RenderShape::Cone
                                            ? Quaternion::Euler(90, 0, 0)
                                            : Quaternion::Identity();
                auto& mesh = go.AddComponent<MeshRenderer>(look.shape, look.color,
                                                           Vector3::One() * look.size,
                                                           Vector3{0, look.size * 0.5f, 0}, tilt);
                if (look.kind == MobKind::MiniBoss) mesh.emissive = 0.35f;
                go.AddComponent<Outline>();
                go.AddComponent<Animator>();
                return go;
            }));
    }

    const float contactCooldown = balance.mobs.contactCooldown;
    handler_ =
        std::make_unique<Prefab>("MobHandler", [contactCooldown](Scene& scene) -> GameObject& {
            GameObject& go = scene.CreateObject("MobHandler");
            go.SetLayer(GameLayers::MOBS);
            auto& collider = go.AddComponent<SphereCollider>();
            collider.isTrigger = true;
            collider.radius = 0.5f;
            // Trigger contacts need a body on one side; a kinematic one keeps the handler where
            // the movement jobs put it.
            auto& body = go.AddComponent<Rigidbody>();
            body.isKinematic = true;
            body.useGravity = false;
            go.AddComponent<MobHandler>().contactCooldown = contactCooldown;
            return go;
        });

    const float orbRadius = balance.collection.orbRadius;
    orb_ = std::make_unique<Prefab>("ExperienceOrb", [orbRadius](Scene& scene) -> GameObject& {
        GameObject& go = scene.CreateObject("ExperienceOrb");
        go.SetLayer(GameLayers::COLLECTABLE);
        auto& collider = go.AddComponent<SphereCollider>();
        collider.isTrigger = true;
        collider.radius = orbRadius;
        auto& mesh =
            go.AddComponent<MeshRenderer>(RenderShape::Sphere, Color{0.35f, 0.9f, 1.0f, 1.0f},
                                          Vector3::One() * 0.5f, Vector3{0, 0.3f, 0});
        mesh.emissive = 0.6f;
        go.AddComponent<ExperienceObject>();
        return go;
    });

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
        auto& text = go.AddComponent<Text>("", 40.0f, Color::White());
        go.AddComponent<PopupText>().text = &text;
        return go;
    });

    bossBullet_ = std::make_unique<Prefab>("BossBullet", [](Scene& scene) -> GameObject& {
        GameObject& go = scene.CreateObject("BossBullet");
        go.SetLayer(GameLayers::BULLETS);
        auto& collider = go.AddComponent<SphereCollider>();
        collider.isTrigger = true;
        collider.radius = 0.5f;
        auto& body = go.AddComponent<Rigidbody>();
        body.useGravity = false;
        body.constraints = FreezePositionY | FreezeRotation;
        go.AddComponent<MeshRenderer>(RenderShape::Sphere, Color{0.7f, 0.2f, 1.0f, 1.0f},
                                      Vector3::One() * 0.8f)
            .emissive = 0.5f;
        go.AddComponent<BossBullet>();
        return go;
    });
}

const Prefab* EnemyPrefabs::FindMob(std::string_view name) const {
    for (const auto& mob : mobs_) {
        if (mob->Name() == name) return mob.get();
    }
    return nullptr;
}

std::vector<std::string> EnemyPrefabs::MobNames() const {
    std::vector<std::string> names;
    for (const auto& mob : mobs_)
        names.push_back(mob->Name());
    return names;
}

}  // namespace dg
