#include "content/game_assembly.h"

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

#include "content/craft_prefabs.h"
#include "content/item_shop_setup.h"
#include "content/layers.h"
#include "content/run_stats.h"
#include "content/stress_chapter.h"
#include "content/ui_prefabs.h"
#include "enemies/boss_manager.h"
#include "enemies/chapter_loader.h"
#include "enemies/combat_ledger.h"
#include "enemies/mob_moving_system.h"
#include "enemies/objects_generator.h"
#include "enemies/wave_cycle_system.h"
#include "enemies/wave_manager.h"
#include "interface/global_ui.h"
#include "interface/lose_statistics_panel.h"
#include "interface/pause_menu_ui.h"
#include "interface/pointer_system.h"
#include "interface/text_pool.h"
#include "meta/currency_system.h"
#include "platform/physics/physics_settings.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "progression/bonus_generator.h"
#include "progression/experience_pool.h"
#include "progression/experience_system.h"
#include "progression/ship_collect_system.h"
#include "progression/upgrade_system.h"
#include "scenery/bg_changer.h"
#include "scenery/deaths_pool.h"
#include "scenery/explosion_pool.h"
#include "services/camera_config.h"
#include "services/camera_controller.h"
#include "services/game_config.h"
#include "services/input_system.h"
#include "services/movement_system.h"
#include "services/sound_service.h"
#include "services/trash_collector.h"
#include "ship/main_module.h"
#include "ship/unit_level_table.h"
#include "stage/chapter_level_saver.h"
#include "stage/first_run_hints.h"
#include "stage/stage_manager.h"
#include "weapons/bullet_pool.h"
#include "weapons/bullet_pool_manager.h"
#include "weapons/bullet_system.h"
#include "weapons/force_field_system.h"

namespace dg {

namespace {

// A calm blue-green sea under a matching sky: the fog fades the water into the background.
constexpr Color BACKGROUND{0.42f, 0.66f, 0.72f, 1.0f};

// Where things stand when a run begins, in world units around the player's craft at the origin.
constexpr Vector3 BOT_POSITIONS[] = {{20, 0, 18}, {-22, 0, 12}, {6, 0, -24}};
constexpr Vector3 FREE_MODULE_POSITIONS[] = {{6, 0, 5}, {-14, 0, 10}};

// What level 0 of each kind must set: the slots its module reads. A slot left out would be 0,
// and a gun with no damage or timer never kills.
struct RequiredUnit {
    const char* kind;
    std::initializer_list<UnitUpgradeType> slots;
};

UnitLevelTable LoadUnits(const std::filesystem::path& file, std::string& error) {
    Result<UnitLevelTable> table = LoadAsset(file, ReadGameUnits);
    if (table) return std::move(table.Value());
    if (error.empty()) error = table.Error().Message();
    return {};
}

WeaponTuning LoadTuning(const std::filesystem::path& file, std::string& error) {
    Result<WeaponTuning> tuning = LoadWeaponTuning(file);
    if (tuning) return tuning.Value();
    if (error.empty()) error = tuning.Error().Message();
    return {};
}

// The balance has no built-in values: a missing file is as bad as a wrong one.
Balance LoadBalanceFile(const std::filesystem::path& file, std::string& error) {
    Result<Balance> balance = LoadBalance(file);
    if (balance) return balance.Value();
    if (error.empty()) error = balance.Error().Message();
    return {};
}

// An inactive object, so the fields of its components are set before their creation hooks.
GameObject& Dormant(Scene& scene, const char* name, Transform* parent = nullptr) {
    GameObject& go = scene.CreateObject(name, parent);
    go.SetActive(false);
    return go;
}

SoundService& AddServices(Scene& scene) {
    GameObject& services = scene.CreateObject("Services");
    services.AddComponent<GameConfig>();
    services.AddComponent<MovementSystem>();
    services.AddComponent<TrashCollector>();
    services.AddComponent<InputSystem>();
    return services.AddComponent<SoundService>();
}

// The rig glides after the craft's follow point; the camera hangs above and behind it,
// looking down at 60 degrees.
Camera& AddCameraRig(Scene& scene, Transform* followPoint) {
    GameObject& rig = Dormant(scene, "CameraRig");
    auto& config = rig.AddComponent<CameraConfig>();
    config.distance = 36.0f;  // wide enough to see the mobs coming before the guns reach them
    config.speedMoving = 3.0f;
    GameObject& cameraObject = scene.CreateObject("MainCamera", &rig.transform());
    cameraObject.SetTag("MainCamera");
    cameraObject.transform().SetLocalRotation(Quaternion::Euler(60.0f, 0.0f, 0.0f));
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.isMain = true;
    camera.backgroundColor = camera.fogColor = BACKGROUND;
    camera.fogStart = 35.0f;
    camera.fogEnd = 110.0f;
    auto& controller = rig.AddComponent<CameraController>();
    controller.cam = &cameraObject.transform();
    controller.followingTarget = followPoint;
    rig.SetActive(true);
    return camera;
}

void AddPools(Scene& scene, const EnemyPrefabs& prefabs, const WeaponPrefabs& weapons,
              const GameCapacities& caps) {
    GameObject& pools = Dormant(scene, "Pools");
    auto& popups = pools.AddComponent<TextPool>();
    popups.count = caps.popups;
    popups.templ = &prefabs.PopupTextTemplate();
    auto& deaths = pools.AddComponent<DeathsPool>();
    deaths.count = caps.deaths;
    deaths.templ = &prefabs.DeathPuffTemplate();
    auto& explosions = pools.AddComponent<ExplosionPool>();
    explosions.count = caps.explosions;
    explosions.templ = &prefabs.ExplosionTemplate();
    GameObject& bulletPools = scene.CreateObject("BulletPools", &pools.transform());
    auto& manager = bulletPools.AddComponent<BulletPoolManager>();
    for (int i = 0; i <= BulletPoolManager::MOB_BULLET_POOL; ++i) {
        GameObject& go = scene.CreateObject("BulletPool", &bulletPools.transform());
        auto& pool = go.AddComponent<BulletPool>();
        weapons.StockBulletPool(pool, i, caps.bulletVisuals);
        manager.bulletPools.emplace_back(&pool);
    }
    auto& orbs = pools.AddComponent<ExperiencePool>();
    orbs.count = caps.orbs;
    orbs.templ = &prefabs.ExperienceOrbTemplate();
    pools.SetActive(true);
}

// The fixed set of bullet records and the system that moves them.
void AddBulletSystem(Scene& scene, const GameCapacities& caps) {
    GameObject& records = Dormant(scene, "BulletRecords");
    records.AddComponent<BulletSystem>().records = caps.bulletRecords;
    records.SetActive(true);
}

// The arena of a boss fight: a red glow on the water inside a ring, around where the craft
// was when the fight was announced. Hidden outside a fight.
GameObject& BuildBossArea(Scene& scene) {
    GameObject& area = scene.CreateObject("BossArea");
    constexpr float RADIUS = 24.0f;
    // The torus mesh has a major radius of 0.425 at scale 1.
    area.AddComponent<MeshRenderer>(RenderShape::Torus, Color{1.0f, 0.25f, 0.2f, 0.7f},
                                    Vector3{RADIUS / 0.425f, 1.0f, RADIUS / 0.425f},
                                    Vector3{0.0f, 0.1f, 0.0f})
        .emissive = 0.7f;
    area.AddComponent<MeshRenderer>(RenderShape::Disc, Color{1.0f, 0.2f, 0.15f, 0.1f},
                                    Vector3{RADIUS, 1.0f, RADIUS}, Vector3{0.0f, 0.05f, 0.0f})
        .emissive = 0.3f;
    area.SetActive(false);
    return area;
}

struct EnemySide {
    WaveManager* waves = nullptr;
    MobMovingSystem* mobs = nullptr;
};

EnemySide AddEnemySide(Scene& scene, std::shared_ptr<ChapterConfig> chapter, Transform& player,
                       const EnemyPrefabs& prefabs, const GameCapacities& caps) {
    GameObject& handlers = Dormant(scene, "MobHandlers");
    auto& generator = handlers.AddComponent<ObjectsGenerator>();
    generator.objectsToSpawn = {{&prefabs.MobHandlerTemplate(), 1}};
    generator.countObjects = std::max(caps.mobHandlers, caps.stressMobs);
    generator.parent = &handlers.transform();
    auto& movement = handlers.AddComponent<MobMovingSystem>();
    movement.playerTransform = &player;
    movement.handlersGenerator = &generator;
    // The stray box shrinks with the camera (distance / 80) while the return ring (0.8 × x)
    // does not, so at our close camera most ring points fall outside the box and are thrown
    // again. A tall box lets strays land ahead of or behind the craft (the portrait view's long
    // axis) instead of circling off-screen for good; with the stock (50, 40) a fleeing craft
    // left most mobs stuck out there and the wave manager ran out of free handlers.
    movement.activeRadius = Vector3{40.0f, 0.0f, 100.0f};
    handlers.SetActive(true);

    GameObject& waveObject = Dormant(scene, "Waves");
    auto& waves = waveObject.AddComponent<WaveManager>();
    waves.chapter = std::move(chapter);
    waves.mobMovingSystem = &movement;
    waves.handlersGenerator = &generator;
    waves.playerTransform = &player;
    waves.ordinaryKinds = &prefabs.OrdinaryKinds();
    waveObject.AddComponent<WaveCycleSystem>();
    auto& bosses = waveObject.AddComponent<BossManager>();
    bosses.playerTransform = &player;
    bosses.waveManager = &waves;
    bosses.bossArea = &BuildBossArea(scene);
    waveObject.SetActive(true);
    return {&waves, &movement};
}

// A placed module of `kind`.
PlacedModule At(const ModulePrefabs& modules, ModuleKind kind, int x, int z) {
    return {&modules.Get(kind), x, z};
}

}  // namespace

UnitLevelTable ReadGameUnits(const AssetReader& root) {
    using T = UnitUpgradeType;
    const RequiredUnit required[] = {
        {WeaponPrefabs::FORWARD_TURRET,
         {T::TIMER, T::DAMAGE, T::KNOCKBACK, T::BULLET_RANGE, T::SPEED}},
        {WeaponPrefabs::ROCKET, {T::RANGE, T::TIMER, T::DAMAGE, T::COUNT, T::SPEED}},
        {WeaponPrefabs::STORMTROOPER, {T::RANGE, T::TIMER, T::DAMAGE, T::KNOCKBACK}},
        {WeaponPrefabs::TANK, {T::RANGE, T::TIMER, T::DAMAGE, T::KNOCKBACK, T::BULLET_RANGE}},
        {WeaponPrefabs::FLAME_THROWER, {T::RANGE, T::TIMER, T::DAMAGE, T::KNOCKBACK}},
        {WeaponPrefabs::GUARD, {T::RANGE, T::DAMAGE, T::KNOCKBACK, T::SPEED}},
        {WeaponPrefabs::AIRCRAFT, {T::RANGE, T::TIMER, T::DAMAGE, T::SPEED}},
        {WeaponPrefabs::FORCE_FIELD, {T::RANGE, T::TIMER, T::DAMAGE, T::KNOCKBACK}},
        {ModulePrefabs::KindId(ModuleKind::Damage), {T::MULTIPLIER}},
        {ModulePrefabs::KindId(ModuleKind::Health), {T::MULTIPLIER}},
        {ModulePrefabs::KindId(ModuleKind::Experience), {T::MULTIPLIER}},
        {ModulePrefabs::KindId(ModuleKind::Magnet), {T::RANGE}},
        {ModulePrefabs::KindId(ModuleKind::Thruster), {T::MULTIPLIER}},
    };
    UnitLevelTable table = ReadUnitLevelTable(root);
    const AssetReader list = root.ReadArray("units");
    for (const RequiredUnit& unit : required) {
        const auto* levels = table.Find(unit.kind);
        if (!levels) list.Fail(std::string("no unit '") + unit.kind + "'");
        size_t index = 0;
        while (list.At(index).ReadString("kind") != unit.kind)
            ++index;
        for (T slot : unit.slots) {
            const auto& base = levels->front();
            const bool set =
                std::any_of(base.begin(), base.end(),
                            [slot](const UnitUpgradeRow& row) { return row.upgradeType == slot; });
            if (!set) {
                list.At(index).ReadArray("levels").At(0).Fail(std::string("level 0 of '") +
                                                              unit.kind + "' must set " +
                                                              UnitUpgradeTypeName(slot));
            }
        }
    }
    return table;
}

GameContent::GameContent(std::filesystem::path dir)
    : assetDir(std::move(dir)),
      balance(LoadBalanceFile(assetDir / BALANCE_FILE, assetError)),
      enemies(balance) {
    UnitLevelTable units = LoadUnits(assetDir / "units.json", assetError);
    WeaponTuning tuning = LoadTuning(assetDir / "weapons.json", assetError);
    modules = std::make_unique<ModulePrefabs>(&units);
    weapons = std::make_unique<WeaponPrefabs>(balance, std::move(units), tuning);
    progression = std::make_unique<ProgressionPrefabs>(balance, *weapons, *modules);
    enemies.SetBossLoot(&progression->HealBonusTemplate(), &progression->MagnetBonusTemplate());
    Result<ChestBalance> chestBalance = LoadChestBalance(assetDir / CHESTS_FILE);
    if (!chestBalance && assetError.empty()) assetError = chestBalance.Error().Message();
    chests = std::make_unique<ChestPrefabs>(chestBalance ? chestBalance.Value() : ChestBalance{});
    enemies.SetChestTemplate(&chests->ChestTemplate());
    auto kit = LoadUpgradeCards(assetDir / "upgrade_kit.json", progression->ModuleLookup());
    if (kit) {
        cards = std::move(kit.Value());
    } else if (assetError.empty()) {
        assetError = kit.Error().Message();
    }
    auto shop = LoadStatShopRows(assetDir / "stat_upgrades.json");
    if (shop) {
        statShop = std::move(shop.Value());
    } else if (assetError.empty()) {
        assetError = shop.Error().Message();
    }
    // A start module is a gun: a card of the kit whose template is a gun kind.
    auto items = LoadItemShops(assetDir / ITEM_SHOPS_FILE, [this](std::string_view kind) {
        const UpgradeData* card = cards.kit.GetUpgradeByType(kind);
        return card && weapons->FindModule(kind) != nullptr;
    });
    if (items) {
        itemShops = std::move(items.Value());
    } else if (assetError.empty()) {
        assetError = items.Error().Message();
    }
    LoadSceneryFiles();
}

void GameContent::LoadSceneryFiles() {
    if (auto read = LoadScenery(assetDir / SCENERY_FILE)) {
        scenery = std::move(read.Value());
    } else if (assetError.empty()) {
        assetError = read.Error().Message();
    }
    if (auto read = LoadNicknames(assetDir / NICKNAMES_FILE)) {
        nicknames = std::move(read.Value());
    } else if (assetError.empty()) {
        assetError = read.Error().Message();
    }
    const Prefab& cargo = modules->Get(ModuleKind::Cargo);
    debugSpawns = MakeDebugSpawnerPrefabs(
        {{&cargo, 1, 0}, {&cargo, -1, 0}, {&modules->Get(ModuleKind::Damage), 0, 1}},
        {&cargo, &modules->Get(ModuleKind::Magnet), &modules->Get(ModuleKind::Thruster)},
        nicknames);
}

const Prefab* GameContent::FindMob(std::string_view name) const {
    if (const Prefab* mob = enemies.FindMob(name)) return mob;
    const Prefab& shooter = weapons->ShootingMobTemplate();
    return shooter.Name() == name ? &shooter : nullptr;
}

bool AssembleGameScene(Scene& scene, const GameContent& content, std::string& error,
                       const GameCapacities& capacities) {
    if (!content.assetError.empty()) {
        error = content.assetError;
        return false;
    }
    const EnemyPrefabs& prefabs = content.enemies;
    Result<std::shared_ptr<ChapterConfig>> chapter =
        LoadChapter(content.assetDir / DEFAULT_CHAPTER,
                    [&content](std::string_view name) { return content.FindMob(name); });
    if (!chapter) {
        error = chapter.Error().Message();
        return false;
    }
    std::shared_ptr<ChapterConfig> played = std::move(chapter.Value());
    if (capacities.stressMobs > 0) {
        played = MakeStressChapter(*played, content, capacities.stressMobs, error);
        if (!played) return false;
    }

    const ModulePrefabs& modules = *content.modules;
    scene.BeginBuild();
    SoundService& sounds = AddServices(scene);
    Interface screen = BuildInterface(scene, content.statShop, &content.itemShops, &content.cards);
    GlobalUI& ui = screen.ui;
    if (LoseStatisticsPanel* statistics = ui.loseStatisticsPanel.get())
        statistics->kindTitles = content.cards.titles;
    AddPools(scene, prefabs, *content.weapons, capacities);
    AddBulletSystem(scene, capacities);

    GameObject& wallet = scene.CreateObject("Currency");
    auto& currency = wallet.AddComponent<CurrencySystem>();
    currency.moneyText = ui.moneyText;

    // A gun kind, or a cargo tile where the weapon templates have no such kind.
    const auto gun = [&](const char* kind, int x, int z) {
        const Prefab* templ = content.weapons->FindModule(kind);
        return PlacedModule{templ ? templ : &modules.Get(ModuleKind::Cargo), x, z};
    };
    // Pre-placed modules: riflemen on the right, a health plate on the left and an engine
    // behind the core. The gun ahead is the start module chosen in the module shop (a
    // forward turret on a fresh install), mounted on the core's deck.
    PlayerCraft player = BuildPlayerCraft(
        scene, content.balance, Vector3::Zero(),
        {gun(WeaponPrefabs::STORMTROOPER, 1, 0), At(modules, ModuleKind::Health, -1, 0),
         At(modules, ModuleKind::Thruster, 0, -1)});
    GameObject& core = player.main->gameObject();
    auto& field = core.AddComponent<ForceFieldSystem>();
    field.mask = LayerMask::MaskOf(GameLayers::MOBS);
    field.forceParticles = &content.weapons->ForceFieldGlowTemplate();
    if (auto* collect = core.GetComponent<ShipCollectSystem>()) collect->currencySystem = &currency;
    Camera& camera = AddCameraRig(scene, player.followPoint);
    sounds.listener = &core.transform();
    AddScenery(scene, content.scenery, {player.main, &camera.transform(), ui.menuPanel.get()});
    // The arrows point the run's way: none over the screens between runs or at its end.
    PointerSystem& pointers = AddPointerSystem(scene, content.pointers, core.transform(), camera);
    pointers.hiddenUnder = screen.pauseMenu.betweenRuns;
    pointers.hiddenUnder.push_back(ui.gameOverPanel);
    pointers.hiddenUnder.push_back(ui.completeStagePanel);
    AddDebugSpawner(scene, content.debugSpawns, *player.main);
    // The shop sells the very multipliers the craft's stat systems and collection read.
    if (screen.shop) {
        screen.shop->currencySystem = &currency;
        AddStatsUpgradeManager(scene, content.statShop, screen.statPanels, core, currency);
    }
    AddItemShops(scene, content.itemShops, content.cards, *content.weapons, screen.items,
                 *player.main, currency);
    Progression progression = BuildProgression(
        scene, {player.main, &content.cards, content.progression.get(), nullptr, &currency, &ui});
    BuildChests(scene, {player.main, &content.cards.kit, content.chests.get(), &currency, &ui,
                        &content.cards});

    const std::vector<std::vector<PlacedModule>> bots = {
        {At(modules, ModuleKind::Cargo, 1, 0), At(modules, ModuleKind::Damage, -1, 0)},
        {At(modules, ModuleKind::Cargo, 0, 1), At(modules, ModuleKind::Cargo, 0, -1),
         At(modules, ModuleKind::Magnet, 1, 0)},
        {At(modules, ModuleKind::Experience, -1, 0), At(modules, ModuleKind::Cargo, 1, 0)},
    };
    for (size_t i = 0; i < bots.size(); ++i)
        MarkCraft(scene, BuildBotCraft(scene, BOT_POSITIONS[i], bots[i]), content.nicknames);

    // Only two: the cards are the craft's main way to grow, and a start ringed by free
    // modules doubled the craft before the first mob arrived.
    const PlacedModule drifting[] = {gun(WeaponPrefabs::ROCKET, 0, 0),
                                     At(modules, ModuleKind::Magnet, 0, 0)};
    for (size_t i = 0; i < std::size(drifting); ++i) {
        PlaceFreeModule(scene, *drifting[i].templ, FREE_MODULE_POSITIONS[i],
                        37.0f * static_cast<float>(i));
    }

    EnemySide enemies =
        AddEnemySide(scene, std::move(played), core.transform(), prefabs, capacities);

    StageManager& stage = screen.stage;
    stage.waveManager = enemies.waves;
    stage.mobMovingSystem = enemies.mobs;
    stage.experienceSystem = core.GetComponent<ExperienceSystem>();
    stage.bonusGenerator = progression.bonuses;
    stage.currencySystem = &currency;

    GameObject& levels = Dormant(scene, "ChapterLevel");
    auto& saver = levels.AddComponent<ChapterLevelSaver>();
    saver.waveManager = enemies.waves;
    saver.background = scene.FindObjectOfType<BGChanger>();
    levels.SetActive(true);

    GameObject& run = Dormant(scene, "RunStats");
    run.AddComponent<CombatLedger>();
    auto& stats = run.AddComponent<RunStats>();
    stats.player = player.main;
    stats.waves = enemies.waves;
    stats.experience = stage.experienceSystem;
    stats.currency = &currency;
    stats.stage = &stage;
    auto& hints = run.AddComponent<FirstRunHints>();
    hints.stage = &stage;
    hints.player = player.main;
    hints.upgrades = core.GetComponent<UpgradeSystem>();
    hints.parent = ui.gamePanel;
    run.SetActive(true);
    scene.EndBuild();
    return true;
}

}  // namespace dg
