#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "content/balance.h"
#include "content/chest_prefabs.h"
#include "content/enemy_prefabs.h"
#include "content/item_shops.h"
#include "content/module_prefabs.h"
#include "content/pointer_prefabs.h"
#include "content/progression_prefabs.h"
#include "content/scenery_data.h"
#include "content/scenery_prefabs.h"
#include "content/stat_shop.h"
#include "content/weapon_prefabs.h"

namespace dg {

class Scene;

// The templates every game scene is built from; made once and shared by every load of the
// scene (a reload must not change which template is which). Every data file must be in the
// asset folder: a missing one is an error naming it, never the built-in values.
struct GameContent {
    explicit GameContent(std::filesystem::path assetDir);

    std::filesystem::path assetDir;  // holds chapters/, balance.json, units.json, ...
    std::string assetError;          // why a data file could not be read; empty: fine
    Balance balance;                 // zeros when its file could not be read
    EnemyPrefabs enemies;
    std::unique_ptr<ModulePrefabs> modules;
    std::unique_ptr<WeaponPrefabs> weapons;
    std::unique_ptr<ProgressionPrefabs> progression;
    UpgradeCards cards;
    std::unique_ptr<ChestPrefabs> chests;  // the chest the bosses leave, and its wheel's timing
    std::vector<StatShopRow> statShop;     // the stat upgrades sold from the menu
    ItemShops itemShops;                   // the start modules and skins sold from the menu
    SceneryData scenery;                   // backgrounds, water tiles, the planet
    std::vector<std::string> nicknames;    // the opponents' name plates
    PointerPrefabs pointers;
    DebugSpawnerPrefabs debugSpawns;

    // A mob template by the name the chapter data uses; null when there is none.
    const Prefab* FindMob(std::string_view name) const;

private:
    void LoadSceneryFiles();
};

// units.json as the game needs it: every gun and booster kind listed, level 0 setting each
// slot its module reads. ReadUnitLevelTable alone takes any subset (for tests).
UnitLevelTable ReadGameUnits(const AssetReader& root);

// Capacities of the scene's fixed sets and pools.
struct GameCapacities {
    int mobHandlers = 1200;  // hundreds on screen late in the loop, with room for strays
    int bulletRecords = 400;
    int bulletVisuals = 80;  // per pool index
    int popups = 40;
    int deaths = 40;
    int orbs = 800;
    int explosions = 30;
    // --stress: the field kept full of this many mobs (MakeStressChapter) instead of the
    // chapter's waves; 0 plays the chapter. The mob handlers are then at least this many.
    int stressMobs = 0;
};

// Builds the game scene: scene-wide services, the camera rig, the interface holder and its
// labels, the effect and orb pools, the enemy side with the first chapter loaded from the
// assets, the player's craft with its start modules, opponents' crafts around the start, free
// modules drifting nearby, the run's progression (stats, collection, experience, bonuses, the
// upgrade cards), the stat upgrade shop selling the craft's multipliers, and the stage flow
// with its interface (menu, HUD, cards, shop, game over, pause). False (with the loader's
// message in `error`, naming the file and the field) when an asset is bad; the scene is then
// left without a run.
bool AssembleGameScene(Scene& scene, const GameContent& content, std::string& error,
                       const GameCapacities& capacities = {});

// The chapter the run plays, relative to the asset folder.
inline constexpr const char* DEFAULT_CHAPTER = "chapters/chapter_1.json";

}  // namespace dg
