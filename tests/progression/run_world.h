/*
 * Construction follows the dependencies: the store and physics settings first, then the pools, the
 * interface and the currency, and last the systems on the core, which use them. Tests then place
 * mobs or orbs, run frames and read the results from the public pointers and from the list of
 * collected objects.
 */
#pragma once

// A headless run: the player's craft with every progression system on its core, the
// scene-wide services, the effect pools and mobs that can be spawned and killed.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../enemies/mob_slots.h"
#include "content/enemy_prefabs.h"
#include "content/layers.h"
#include "content/shipped_balance.h"
#include "enemies/mob_handler.h"
#include "enemies/mob_pool.h"
#include "interface/global_ui.h"
#include "interface/text_pool.h"
#include "meta/currency_system.h"
#include "platform/physics/physics_settings.h"
#include "progression/bonus_system.h"
#include "progression/experience_pool.h"
#include "progression/experience_system.h"
#include "progression/ship_collect_system.h"
#include "stats/passive_craft.h"

namespace dg::test {

struct RunWorld : PassiveCraft {
    explicit RunWorld(float incomeStat = 1.0f, int orbs = 20)
        : PassiveCraft(1.0f, 1.0f, [&](Engine& e) {
              // This is handed to the base constructor, when RunWorld's own members don't exist
              // yet, so it may use only the engine and the constructor's parameters.
              GameLayers::Apply(e.physicsSettings());
              if (incomeStat != 1.0f) e.store().SetFloat("IncomeMultiplier", incomeStat);
          }) {
        GameObject& pools = scene().CreateObject("Pools");
        // The object stays inactive until the pools have their counts and templates, then
        // everything on it is switched on together.
        pools.SetActive(false);
        auto& text = pools.AddComponent<TextPool>();
        text.count = 10;
        text.templ = &prefabs.PopupTextTemplate();
        orbPool = &pools.AddComponent<ExperiencePool>();
        orbPool->count = orbs;
        orbPool->templ = &prefabs.ExperienceOrbTemplate();
        ui = &pools.AddComponent<GlobalUI>();
        currency = &pools.AddComponent<CurrencySystem>();
        pools.SetActive(true);

        scene().BeginBuild();
        GameObject& core = main->gameObject();
        collect = &core.AddComponent<ShipCollectSystem>();
        collect->mask = LayerMask::MaskOf(GameLayers::COLLECTABLE);
        collect->currencySystem = currency;
        experience = &core.AddComponent<ExperienceSystem>();
        bonuses = &core.AddComponent<BonusSystem>();
        scene().EndBuild();
        // Use these pointers for counting and comparing only: a bonus is destroyed after its
        // pickup.
        collect->OnObjectCollected.Add([this](WorldObject* o) { collected.push_back(o); });
        Frame();
    }

    // A living mob at `at` carrying `experience`, from a pool of its own.
    MobHandler& Mob(Vector3 at, float health = 10, float experience = 1,
                    const char* kind = nullptr) {
        // A null kind takes the first mob name; a given one must be known to the prefabs, as the
        // result is dereferenced at once.
        const Prefab& templ = *prefabs.FindMob(kind ? kind : prefabs.MobNames().front());
        MobPool& pool = scene().CreateObject("MobPool").AddComponent<MobPool>();
        pool.Generate(1, templ, prefabs.OrdinaryKinds().Find(&templ));
        MobHandler& handler = slots.Take(scene(), prefabs.MobHandlerTemplate(), at);
        test::Carry(handler, pool, health, 0, experience);
        return handler;
    }

    ExperienceObject& Orb(Vector3 at, float experience) {
        ExperienceObject* orb = orbPool->Pop();
        // The pool must still hold an idle orb. ASSERT_NE can't stand here, because it needs a
        // function that returns void.
        EXPECT_NE(orb, nullptr);
        orb->SetLevel(experience);
        orb->transform().SetPosition(at);
        return *orb;
    }

    // Active popups' texts.
    std::vector<std::string> Popups() {
        std::vector<std::string> out;
        for (PopupText* p : scene().FindObjectsOfType<PopupText>())
            if (p->text) out.push_back(p->text->text);
        return out;
    }

    // Initialised before the constructor's body, which already takes its templates from here.
    EnemyPrefabs prefabs{ShippedBalance()};
    MobSlots slots;  // the handlers Mob takes
    ExperiencePool* orbPool = nullptr;
    GlobalUI* ui = nullptr;
    CurrencySystem* currency = nullptr;
    ShipCollectSystem* collect = nullptr;
    ExperienceSystem* experience = nullptr;
    BonusSystem* bonuses = nullptr;
    std::vector<WorldObject*> collected;
};

}  // namespace dg::test
