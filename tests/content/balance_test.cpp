/*
 * Follows the balance numbers from JSON text to the components that use them. The shipped file is
 * loaded as it is, then copies of its text, each with one slip, go through ParseAsset with
 * ReadBalance and the exact error message is compared. The last test parses a document of its own,
 * hands the result to the prefab sets, spawns their templates in a scene with no content of its
 * own and reads the numbers back. The craft is built before the run's progression, because the
 * progression is given the craft's main module.
 */
#include "content/balance.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "content/craft_prefabs.h"
#include "content/enemy_prefabs.h"
#include "content/module_prefabs.h"
#include "content/progression_prefabs.h"
#include "content/weapon_prefabs.h"
#include "enemies/golem_boss.h"
#include "enemies/mob_handler.h"
#include "enemies/whale_boss.h"
#include "enemies/worm_boss.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "progression/bomb_bonus.h"
#include "progression/bonus_generator.h"
#include "progression/heal_bonus.h"
#include "progression/magnet_bonus.h"
#include "progression/money_bonus.h"
#include "progression/ship_collect_system.h"
#include "progression/upgrade_system.h"
#include "ship/main_module.h"
#include "ship/player_controller.h"
#include "weapons/guard_round_system.h"
#include "weapons/guard_system.h"
#include "weapons/shooting_mob_behaviour.h"

namespace dg {
namespace {

// Gives the raw text, not the parsed values, so a test can edit it before parsing. A file that
// can't be opened gives an empty string and no error here; the slip test then stops at its search
// for the shipped text.
std::string ShippedText() {
    std::ifstream in(std::filesystem::path(DRIFTGRID_ASSET_DIR) / BALANCE_FILE);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Goes through LoadBalance and so through the file on disk, a step that the slip cases leave out
// by parsing from memory.
TEST(BalanceFile, TheShippedFileLoads) {
    auto balance = LoadBalance(std::filesystem::path(DRIFTGRID_ASSET_DIR) / BALANCE_FILE);
    ASSERT_TRUE(balance) << balance.Error().Message();
}

// One slip in the shipped file at a time: the load stops at that field and says why.
TEST(BalanceFile, ABadValueNamesTheFileTheFieldAndTheRange) {
    // The shipped text is matched character for character, spaces included, and only its first
    // occurrence is changed. A snippet must therefore be long enough to find the intended field
    // first: the heal and money amounts carry their parent's name for that reason.
    struct Case {
        const char* shipped;  // as the shipped file has it
        const char* written;  // the slip
        const char* message;
    };
    // The cases cover different ways to be wrong: out of range, an unknown enum word, a missing
    // field, a field that isn't known, a fraction where an integer is due and a string where a
    // number is due. The messages also pin how a number is printed: 2e9 in the file comes back as
    // 2000000000.
    const Case cases[] = {
        {R"("playerSpeed": 7)", R"("playerSpeed": -7)",
         "balance.json: field 'craft.playerSpeed': must be above 0 and at most 1000, got -7"},
        {R"("guardMotion": "OUTLINE")", R"("guardMotion": "AROUND")",
         "balance.json: field 'craft.guardMotion': unknown value 'AROUND' (expected one of "
         "OUTLINE, ROUND)"},
        {R"("orbRadius": 0.4)", R"("orbRadius": 0)",
         "balance.json: field 'collection.orbRadius': must be above 0 and at most 500, got 0"},
        {R"("spawnJitter": 10)", R"("spawnJitter": -0.5)",
         "balance.json: field 'bonuses.spawnJitter': must be from 0 to 3600, got -0.5"},
        {R"("radius": 8, "damage": 150)", R"("radius": 8)",
         "balance.json: field 'bonuses.bomb.damage': missing"},
        {R"("heal": {"amount": 30})", R"("heal": {"amount": 130})",
         "balance.json: field 'bonuses.heal.amount': must be from 0 to 100, got 130"},
        {R"("money": {"amount": 15})", R"("money": {"amount": 1.5})",
         "balance.json: field 'bonuses.money.amount': expected an integer, got 1.5"},
        {R"("healAmount": 30)", R"("healAmount": 30, "healAmont": 5)",
         "balance.json: field 'upgrades.healAmont': unknown field"},
        {R"("contactCooldown": 0.45)", R"("contactCooldown": "0.45")",
         "balance.json: field 'mobs.contactCooldown': expected a number, got a string"},
        {R"("timeToShoot": 3)", R"("timeToShoot": 0)",
         "balance.json: field 'shootingMob.timeToShoot': must be above 0 and at most 3600, got 0"},
        {R"("bulletDamageFactor": 2)", R"("bulletDamageFactor": 2e9)",
         "balance.json: field 'shootingMob.bulletDamageFactor': must be from 0 to 1000, got "
         "2000000000"},
        {R"("muzzles": 3)", R"("muzzles": 1)",
         "balance.json: field 'bosses.whale.muzzles': must be from 2 to 16, got 1"},
        {R"("bulletCount": 12)", R"("bulletCount": 0)",
         "balance.json: field 'bosses.golem.bulletCount': must be from 1 to 360, got 0"},
    };
    // Read once and copied for each case, so one slip never carries over into the next.
    const std::string shipped = ShippedText();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        std::string text = shipped;
        const size_t at = text.find(c.shipped);
        // Stops the test when the shipped file no longer holds the snippet; replacing at npos
        // would throw instead of telling the reader what changed.
        ASSERT_NE(at, std::string::npos) << "the shipped file changed";
        // The length is that of the old text, as the new one may be longer: 16 characters of
        // "playerSpeed": 7 give way to 17 with the minus sign.
        text.replace(at, std::string(c.shipped).size(), c.written);
        // The name passed here is the one that opens the message; no file is read under it.
        auto balance = ParseAsset(text, "balance.json", ReadBalance);
        ASSERT_FALSE(balance);
        EXPECT_EQ(balance.Error().Message(), c.message);
    }
}

// Every number lands on the component it tunes: the values differ from one another and from
// the components' own defaults, so a field left unset or set from its neighbour shows.
TEST(BalanceFile, TheTemplatesCarryTheFilesValues) {
    // ROUND is used because the shipped file says OUTLINE. Values must still pass the reader's
    // ranges, so muzzles is 5 and not a number in the fifties: 16 is its limit.
    auto loaded = ParseAsset(R"({
        "craft": {"playerSpeed": 13, "guardMotion": "ROUND"},
        "collection": {"range": 2.5, "orbRadius": 0.45, "bonusRadius": 0.9},
        "bonuses": {"spawnRange": 21, "spawnTimer": 22, "spawnJitter": 23,
                    "bomb": {"radius": 24, "damage": 25}, "heal": {"amount": 26},
                    "magnet": {"pullSpeed": 27}, "money": {"amount": 28}},
        "upgrades": {"healAmount": 31},
        "mobs": {"contactCooldown": 0.75},
        "shootingMob": {"timeToShoot": 41, "bulletSpeed": 42, "range": 43,
                        "bulletDamageFactor": 44},
        "bosses": {"golem": {"speed": 51, "moveTimer": 52, "bulletCount": 53, "shootDamage": 54},
                   "whale": {"shootTimer": 55, "shootDamage": 56, "muzzles": 5,
                             "fanDegrees": 57},
                   "worm": {"speed": 58, "dashTimer": 59}}})",
                             "balance.json", ReadBalance);
    ASSERT_TRUE(loaded) << loaded.Error().Message();
    const Balance& balance = loaded.Value();

    // The scene is registered with no builder, so what the checks find in it was put there by this
    // test.
    Engine engine;
    engine.RegisterScene("Balance", nullptr);
    engine.LoadScene(0);
    Scene& scene = *engine.ActiveScene();
    // The order matters: the progression prefabs are given the weapon and module sets, so those
    // two must exist first.
    const EnemyPrefabs enemies(balance);
    const ModulePrefabs modules;
    const WeaponPrefabs weapons(balance, {});
    const ProgressionPrefabs progression(balance, weapons, modules);

    // The checks read a spawned copy, not the template, so they also show that a value survives
    // Instantiate.
    GameObject& handler = scene.Instantiate(enemies.MobHandlerTemplate());
    EXPECT_FLOAT_EQ(handler.GetComponent<MobHandler>()->contactCooldown, 0.75f);
    GameObject& orb = scene.Instantiate(enemies.ExperienceOrbTemplate());
    // The orb has its own radius, 0.45, apart from the 0.9 of the bonuses checked further down; a
    // mix-up of the two fields would fail one of the checks.
    EXPECT_FLOAT_EQ(orb.GetComponent<SphereCollider>()->radius, 0.45f);

    GameObject& gunner = scene.Instantiate(weapons.ShootingMobTemplate());
    const ShootingMobBehaviour& shots = *gunner.GetComponent<ShootingMobBehaviour>();
    EXPECT_FLOAT_EQ(shots.timeToShoot, 41.0f);
    EXPECT_FLOAT_EQ(shots.bulletSpeed, 42.0f);
    EXPECT_FLOAT_EQ(shots.range, 43.0f);
    EXPECT_FLOAT_EQ(shots.bulletDamageFactor, 44.0f);

    const GolemBoss& golem =
        *scene.Instantiate(*enemies.FindMob("BossGolem")).GetComponent<GolemBoss>();
    EXPECT_FLOAT_EQ(golem.speed, 51.0f);
    EXPECT_FLOAT_EQ(golem.moveTimer, 52.0f);
    EXPECT_EQ(golem.bulletCount, 53);
    EXPECT_EQ(golem.shootDamage, 54);
    const WhaleBoss& whale =
        *scene.Instantiate(*enemies.FindMob("BossWhale")).GetComponent<WhaleBoss>();
    EXPECT_FLOAT_EQ(whale.shootTimer, 55.0f);
    EXPECT_EQ(whale.shootDamage, 56);
    // The muzzle count isn't compared as a number of its own: it shows as the count of firing
    // directions, so 5 muzzles must give 5 entries.
    EXPECT_EQ(whale.directions.size(), 5u);
    const WormBoss& worm =
        *scene.Instantiate(*enemies.FindMob("BossWorm")).GetComponent<WormBoss>();
    EXPECT_FLOAT_EQ(worm.speed, 58.0f);
    EXPECT_FLOAT_EQ(worm.dashTimer, 59.0f);

    const BombBonus& bomb =
        *scene.Instantiate(progression.BombBonusTemplate()).GetComponent<BombBonus>();
    EXPECT_FLOAT_EQ(bomb.radius, 24.0f);
    EXPECT_FLOAT_EQ(bomb.damage, 25.0f);
    // The heal bonus takes 26 from bonuses.heal.amount, while the upgrade system takes 31 from
    // upgrades.healAmount. The two names are close, so the different numbers tell them apart.
    GameObject& heal = scene.Instantiate(progression.HealBonusTemplate());
    EXPECT_EQ(heal.GetComponent<HealBonus>()->healthAmount, 26);
    GameObject& magnet = scene.Instantiate(progression.MagnetBonusTemplate());
    EXPECT_FLOAT_EQ(magnet.GetComponent<MagnetBonus>()->pullSpeed, 27.0f);
    GameObject& money = scene.Instantiate(progression.MoneyBonusTemplate());
    EXPECT_EQ(money.GetComponent<MoneyBonus>()->amount, 28);
    // One collection setting, bonusRadius, serves the whole list, so a bonus added to Bonuses() is
    // held to it as well.
    for (const Prefab* bonus : progression.Bonuses())
        EXPECT_FLOAT_EQ(scene.Instantiate(*bonus).GetComponent<SphereCollider>()->radius, 0.9f);

    PlayerCraft craft = BuildPlayerCraft(scene, balance, {}, {});
    GameObject& core = craft.main->gameObject();
    // The field names differ between file and component: playerSpeed arrives as forceMoving, and
    // the collection range as stockRange.
    EXPECT_FLOAT_EQ(core.GetComponent<PlayerController>()->forceMoving, 13.0f);
    EXPECT_FLOAT_EQ(core.GetComponent<ShipCollectSystem>()->stockRange, 2.5f);
    // guardMotion selects a component instead of setting a number. Both checks are needed, since a
    // craft carrying both guard systems would pass the first one alone.
    EXPECT_NE(core.GetComponent<GuardRoundSystem>(), nullptr);
    EXPECT_EQ(core.GetComponent<GuardSystem>(), nullptr);
    Progression run = BuildProgression(scene, {craft.main, nullptr, &progression});
    // The spawn settings change names on the way: spawnRange, spawnTimer and spawnJitter become
    // creationRange, creationTimer and deltaTimer.
    EXPECT_FLOAT_EQ(run.bonuses->creationRange, 21.0f);
    EXPECT_FLOAT_EQ(run.bonuses->creationTimer, 22.0f);
    EXPECT_FLOAT_EQ(run.bonuses->deltaTimer, 23.0f);
    EXPECT_EQ(run.upgrades->healAmount, 31);
}

}  // namespace
}  // namespace dg
