#pragma once

// A headless game scene with the enemy side's services: pools, the handler generator, the
// movement system and the wave manager, built the way the scene assembly does.

#include <gtest/gtest.h>

#include "content/enemy_prefabs.h"
#include "content/layers.h"
#include "content/shipped_balance.h"
#include "enemies/mob_handler.h"
#include "enemies/mob_moving_system.h"
#include "enemies/mob_pool.h"
#include "enemies/objects_generator.h"
#include "enemies/wave_cycle_system.h"
#include "enemies/wave_manager.h"
#include "interface/text_pool.h"
#include "mob_slots.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "progression/experience_pool.h"
#include "scenery/deaths_pool.h"
#include "services/game_config.h"

namespace dg::test {

struct EnemyScene : ::testing::Test {
    static constexpr float FRAME = 1.0f / 60.0f;

    EnemyScene() {
        GameLayers::Apply(engine.physicsSettings());
        engine.RegisterScene("Enemies", nullptr);
        engine.LoadScene(0);
        GameConfig::SetPause(engine, false);
        craft = &scene().CreateObject("Craft").transform();
    }

    Scene& scene() { return *engine.ActiveScene(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Tick(FRAME);
    }

    // Adds a component to a fresh object that stays inactive until its fields are set.
    template <class T, class Setup>
    T& Make(const char* name, Setup&& setup) {
        GameObject& go = scene().CreateObject(name);
        go.SetActive(false);
        T& c = go.AddComponent<T>();
        setup(c);
        go.SetActive(true);
        return c;
    }

    void AddEffectPools(int popups = 5, int deaths = 5, int orbs = 5) {
        textPool = &Make<TextPool>("TextPool", [&](TextPool& p) {
            p.count = popups;
            p.templ = &prefabs.PopupTextTemplate();
        });
        deathsPool = &Make<DeathsPool>("DeathsPool", [&](DeathsPool& p) {
            p.count = deaths;
            p.templ = &prefabs.DeathPuffTemplate();
        });
        orbPool = &Make<ExperiencePool>("ExperiencePool", [&](ExperiencePool& p) {
            p.count = orbs;
            p.templ = &prefabs.ExperienceOrbTemplate();
        });
        scene().FlushStarts();
    }

    // The handler generator and the movement system wired to it.
    void AddMovement(int handlers) {
        generator = &Make<ObjectsGenerator>("MobHandlers", [&](ObjectsGenerator& g) {
            g.objectsToSpawn = {{&prefabs.MobHandlerTemplate(), 1}};
            g.countObjects = handlers;
        });
        generator->parent = &generator->transform();
        movement = &Make<MobMovingSystem>("MobMovingSystem", [&](MobMovingSystem& m) {
            m.playerTransform = craft;
            m.handlersGenerator = generator;
        });
    }

    // A pool of `count` bodies of `mob`, made as the wave manager makes it (an ordinary kind's
    // as a count).
    MobPool& Pool(const char* mob, int count = 1) {
        const Prefab& templ = *prefabs.FindMob(mob);
        MobPool& pool = scene().CreateObject("Pool").AddComponent<MobPool>();
        pool.Generate(count, templ, prefabs.OrdinaryKinds().Find(&templ));
        return pool;
    }

    // The drawn rows of the slots Spawn takes its handlers from, and a handler's row.
    const MeshRows& Bodies() const { return *slots.System()->Bodies(); }
    size_t RowOf(const MobHandler& handler) const {
        const std::vector<MobData>& mobs = slots.System()->Mobs();
        for (size_t i = 0; i < mobs.size(); ++i)
            if (mobs[i].mobHandler == &handler) return i;
        ADD_FAILURE() << "not a slot's handler";
        return 0;
    }

    // A busy handler carrying a fresh body of `mob` from its own pool.
    MobHandler& Spawn(const char* mob, float health, float damage = 1, float experience = 1) {
        MobHandler& handler = slots.Take(scene(), prefabs.MobHandlerTemplate());
        Carry(handler, Pool(mob), health, damage, experience);
        return handler;
    }

    Engine engine;
    EnemyPrefabs prefabs{ShippedBalance()};
    Transform* craft = nullptr;
    TextPool* textPool = nullptr;
    DeathsPool* deathsPool = nullptr;
    ExperiencePool* orbPool = nullptr;
    ObjectsGenerator* generator = nullptr;
    MobMovingSystem* movement = nullptr;
    MobSlots slots;  // the handlers Spawn takes
};

}  // namespace dg::test
