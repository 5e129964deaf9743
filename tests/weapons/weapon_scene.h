#pragma once

// A headless scene with the weapons side's services on top of the enemy side's: the bullet
// pools, the bullet records and their system, and the explosion pool.

#include <utility>

#include "../enemies/enemy_scene.h"
#include "content/layers.h"
#include "content/weapon_prefabs.h"
#include "platform/physics/rigidbody.h"
#include "scenery/explosion_pool.h"
#include "ship/module_builder.h"
#include "ship/ship_identity.h"
#include "ship/upgrade_unit.h"
#include "weapons/bullet_pool_manager.h"
#include "weapons/bullet_system.h"
#include "weapons/gun_module.h"

namespace dg::test {

// A module that only takes hits.
class TargetModule : public BaseModule {
    DG_COMPONENT(TargetModule)
public:
    void Awake() override { Initialize(); }
};

struct WeaponScene : EnemyScene {
    explicit WeaponScene(UnitLevelTable units = {}) : weapons(ShippedBalance(), std::move(units)) {}

    // Pools of `visuals` per index, `records` bullet records, `explosions` effects.
    void AddWeapons(int records = 10, int visuals = 10, int explosions = 5) {
        manager = &Make<BulletPoolManager>("BulletPools", [&](BulletPoolManager& m) {
            for (int i = 0; i <= BulletPoolManager::MOB_BULLET_POOL; ++i) {
                GameObject& go = scene().CreateObject("BulletPool", &m.transform());
                BulletPool& pool = go.AddComponent<BulletPool>();
                weapons.StockBulletPool(pool, i, visuals);
                m.bulletPools.emplace_back(&pool);
            }
        });
        explosionPool = &Make<ExplosionPool>("Explosions", [&](ExplosionPool& p) {
            p.count = explosions;
            p.templ = &prefabs.ExplosionTemplate();
        });
        bullets =
            &Make<BulletSystem>("BulletRecords", [&](BulletSystem& b) { b.records = records; });
        scene().FlushStarts();
    }
    BulletPool& Pool(int index) { return *manager->GetPool(index); }

    // A gun module of `kind` at the origin facing +z, started, searching the mob layer.
    template <class T>
    T& Gun(const char* kind, Vector3 at = {}) {
        GameObject& go = scene().Instantiate(*weapons.FindModule(kind), at, Quaternion::Identity());
        T& gun = *go.GetComponent<T>();
        gun.identity->teamEnemyMask = LayerMask::MaskOf(GameLayers::MOBS);
        scene().FlushStarts();
        return gun;
    }

    // A connected module of the player's team that bullets can touch.
    TargetModule& Target(Vector3 at) {
        TargetModule& m = ModuleBuilder::Build<TargetModule>(scene(), "Target", at);
        m.gameObject().SetLayer(GameLayers::TEAM_A);
        m.SetState(BaseModule::ModuleState::Connected);
        m.triggerCollider->SetEnabled(true);
        // Stands in for the craft's body, which trigger contacts need on one side.
        auto& body = m.gameObject().AddComponent<Rigidbody>();
        body.isKinematic = true;
        body.useGravity = false;
        return m;
    }

    MobHandler& MobAt(Vector3 at, float health = 100.0f, float damage = 1.0f) {
        MobHandler& mob = Spawn("MobCrab", health, damage);
        mob.MoveTo(at);
        return mob;
    }

    // A busy handler carrying a body of `templ` (a kind outside the enemy list).
    MobHandler& SpawnFrom(const Prefab& templ, Vector3 at, float health, float damage) {
        MobPool& pool = scene().CreateObject("Pool").AddComponent<MobPool>();
        pool.Generate(1, templ);
        MobHandler& handler = slots.Take(scene(), prefabs.MobHandlerTemplate());
        Carry(handler, pool, health, damage, 1);
        handler.MoveTo(at);
        return handler;
    }

    // Counted record by record, not taken from the system's own count.
    int InFlight() const {
        int n = 0;
        for (int i = 0; i < bullets->Capacity(); ++i)
            n += bullets->Flying(i) ? 1 : 0;
        return n;
    }

    WeaponPrefabs weapons;
    BulletPoolManager* manager = nullptr;
    ExplosionPool* explosionPool = nullptr;
    BulletSystem* bullets = nullptr;
};

}  // namespace dg::test
