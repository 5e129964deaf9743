#include <gtest/gtest.h>

#include <vector>

#include "content/craft_prefabs.h"
#include "content/layers.h"
#include "content/module_prefabs.h"
#include "platform/scene/game_object.h"
#include "services/movement_system.h"
#include "services/trash_collector.h"
#include "ship/main_module.h"
#include "ship/ship_identity.h"
#include "weapons/stormtrooper_module.h"
#include "weapons/weapon_scene.h"

namespace dg {
namespace {

using T = UnitUpgradeType;

UnitLevelTable Units() {
    UnitLevelTable u;
    u.units["Stormtrooper"] = {{{T::RANGE, 20}, {T::TIMER, 1}, {T::DAMAGE, 5}}};
    return u;
}

// The player's craft and an opponent's craft built by the game's own prefabs, with the bullet
// side, the glide-in and the trash collector; no mobs anywhere.
struct OpponentCrafts : test::WeaponScene {
    OpponentCrafts() : WeaponScene(Units()) {
        GameObject& services = scene().CreateObject("Services");
        services.AddComponent<MovementSystem>();
        services.AddComponent<TrashCollector>();
        AddWeapons(40);
    }

    MainModule& Player(std::vector<PlacedModule> placed) {
        MainModule& main = *BuildPlayerCraft(scene(), test::ShippedBalance(), {}, placed).main;
        Frames(2);
        return main;
    }
    MainModule& Bot(Vector3 at, std::vector<PlacedModule> placed) {
        MainModule& main = BuildBotCraft(scene(), at, placed);
        Frames(2);
        return main;
    }
    // The module the core adopted at cell (x, z), or none.
    static BaseModule* At(const MainModule& main, int x, int z) {
        for (const ShipModule& record : main.Modules()) {
            if (record.x == 2 * x && record.z == 2 * z && record.module.get() != &main)
                return record.module.get();
        }
        return nullptr;
    }

    ModulePrefabs modules;
    const Prefab& cargo = modules.Get(ModuleKind::Cargo);
};

TEST_F(OpponentCrafts, PlayersGunAimsAtAndHurtsAnOpponentsModule) {
    const Prefab& rifles = *weapons.FindModule(WeaponPrefabs::STORMTROOPER);
    MainModule& player = Player({{&rifles, 0, 1}});
    // The opponent's cargo sits on the near side of its core, 8 units ahead of the riflemen.
    MainModule& bot = Bot({0, 0, 12}, {{&cargo, 0, -1}});
    auto* gun = dynamic_cast<StormtrooperModule*>(At(player, 0, 1));
    BaseModule* target = At(bot, 0, -1);
    ASSERT_NE(gun, nullptr);
    ASSERT_NE(target, nullptr);
    ASSERT_EQ(target->gameObject().Layer(), GameLayers::TEAM_B);
    ASSERT_NE(gun->identity, nullptr);
    EXPECT_TRUE(gun->identity->teamEnemyMask & LayerMask::MaskOf(GameLayers::TEAM_B));

    const int32_t full = target->Health();
    Frames(150);  // a firing tick every second and the flight
    ASSERT_FALSE(gun->soldiers.empty());
    EXPECT_EQ(gun->soldiers[0]->Target(), &target->transform());
    EXPECT_LT(target->Health(), full);
    EXPECT_EQ(player.Health(), player.StockHealth());  // the player's own craft is never hit
}

TEST_F(OpponentCrafts, ADestroyedCoreFreesModulesThePlayerCanPickUp) {
    MainModule& player = Player({});
    MainModule& bot = Bot({0, 0, 20}, {{&cargo, 1, 0}, {&cargo, -1, 0}});
    const std::vector<Ref<BaseModule>> carried = {At(bot, 1, 0), At(bot, -1, 0)};
    ASSERT_TRUE(carried[0] && carried[1]);

    bot.DecreaseHealth(bot.Health());
    Frames(1);
    EXPECT_EQ(bot.State(), BaseModule::ModuleState::Destroyed);
    // Of two modules one falls free and one goes down with the core.
    BaseModule* loose = nullptr;
    int destroyed = 0;
    for (const Ref<BaseModule>& m : carried) {
        if (!m || m->State() == BaseModule::ModuleState::Destroyed) {
            ++destroyed;
        } else if (m->State() == BaseModule::ModuleState::Free) {
            loose = m.get();
        }
    }
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(loose->gameObject().Layer(), GameLayers::TEAM_NONE);
    EXPECT_EQ(loose->transform().Parent(), nullptr);
    EXPECT_TRUE(loose->gameObject().ActiveInHierarchy());
    ASSERT_NE(loose->identity, nullptr);
    EXPECT_EQ(loose->identity->team, CombatTeam::None);

    // Drifting against the player's core, it is picked up and joins the player's team.
    Ref<BaseModule> keep(loose);
    loose->transform().SetPosition({0, 0, 2.5f});
    for (int i = 0; i < 120 && keep && keep->State() == BaseModule::ModuleState::Free; ++i)
        Frames(1);
    ASSERT_TRUE(keep);
    EXPECT_EQ(keep->State(), BaseModule::ModuleState::Connected);
    EXPECT_EQ(player.Modules().size(), 2u);
    EXPECT_EQ(keep->gameObject().Layer(), GameLayers::TEAM_A);
    EXPECT_EQ(keep->identity->team, CombatTeam::TeamA);
}

}  // namespace
}  // namespace dg
