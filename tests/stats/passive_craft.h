#pragma once

// A player craft in a headless scene with the stat components and systems on its core, and
// passive modules that carry an upgrade unit with authored levels.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "meta/damage_multiplier.h"
#include "meta/health_multiplier.h"
#include "meta/income_multiplier.h"
#include "platform/physics/physics_settings.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/store/settings_store.h"
#include "services/game_config.h"
#include "services/input_system.h"
#include "services/movement_system.h"
#include "services/trash_collector.h"
#include "ship/main_module.h"
#include "ship/module_builder.h"
#include "ship/ship_controller.h"
#include "ship/upgrade_unit.h"
#include "stats/ship_damage_system.h"
#include "stats/ship_health_system.h"
#include "stats/thruster_system.h"

namespace dg::test {

// One unit level: (slot, value) rows; level 0 absolute, later levels percent.
using UnitLevel = std::vector<std::pair<UnitUpgradeType, float>>;

inline void AuthorUnit(UpgradeUnit& unit, std::string type, const std::vector<UnitLevel>& levels) {
    unit.SetUpgradeType(std::move(type));
    unit.upgradeParams.clear();
    for (const UnitLevel& level : levels) {
        UnitUpgradeParams params;
        for (auto [slot, value] : level)
            params.params.push_back({slot, value});
        unit.upgradeParams.push_back(std::move(params));
    }
}

struct PassiveCraft {
    static constexpr float FRAME = 1.0f / 60.0f;

    // Stored stat values are written before the scene loads, as a past shop visit would.
    // `setup` runs on the engine before the scene loads.
    explicit PassiveCraft(float storedDamage = 1.0f, float storedHealth = 1.0f,
                          const std::function<void(Engine&)>& setup = {}) {
        if (setup) setup(engine);
        if (storedDamage != 1.0f) engine.store().SetFloat("DamageMultiplier", storedDamage);
        if (storedHealth != 1.0f) engine.store().SetFloat("HealthMultiplier", storedHealth);
        engine.RegisterScene("Stats", nullptr);
        engine.LoadScene(0);
        GameObject& services = scene().CreateObject("Services");
        services.AddComponent<GameConfig>();
        services.AddComponent<MovementSystem>();
        services.AddComponent<TrashCollector>();
        services.AddComponent<InputSystem>();
        GameConfig::SetPause(engine, false);

        scene().BeginBuild();
        main = &ModuleBuilder::BuildCraft(scene(), "Player", {});
        GameObject& core = main->gameObject();
        damageStat = &core.AddComponent<DamageMultiplier>();
        healthStat = &core.AddComponent<HealthMultiplier>();
        core.AddComponent<IncomeMultiplier>();
        controller = &core.AddComponent<ShipController>();
        damage = &core.AddComponent<ShipDamageSystem>();
        health = &core.AddComponent<ShipHealthSystem>();
        thrusters = &core.AddComponent<ThrusterSystem>();
        scene().EndBuild();
        Frame();
    }

    Scene& scene() { return *engine.ActiveScene(); }
    void Frame() { engine.Tick(FRAME); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }

    // A free module of kind T with a unit whose levels set `slot` to the given values.
    template <class T>
    T& Passive(UnitUpgradeType slot, std::vector<float> levels, Vector3 at = {20, 0, 0}) {
        std::vector<UnitLevel> rows;
        for (float v : levels)
            rows.push_back({{slot, v}});
        scene().BeginBuild();
        T& module = ModuleBuilder::Build<T>(scene(), T::StaticClassName(), at);
        AuthorUnit(module.gameObject().template AddComponent<UpgradeUnit>(), T::StaticClassName(),
                   rows);
        scene().EndBuild();
        module.SetState(BaseModule::ModuleState::Free);
        return module;
    }

    // Attaches a module and lets its glide-in finish (the unit announces level 0 first).
    template <class T>
    T& Attach(T& module) {
        Frame();
        main->ConnectModule(module, nullptr);
        Frames(40);
        return module;
    }
    void Lose(BaseModule& module) { module.DecreaseHealth(100000); }

    Engine engine;
    MainModule* main = nullptr;
    DamageMultiplier* damageStat = nullptr;
    HealthMultiplier* healthStat = nullptr;
    ShipController* controller = nullptr;
    ShipDamageSystem* damage = nullptr;
    ShipHealthSystem* health = nullptr;
    ThrusterSystem* thrusters = nullptr;
};

}  // namespace dg::test
