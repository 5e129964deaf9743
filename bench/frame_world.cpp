#include "frame_world.h"

#include <filesystem>
#include <stdexcept>
#include <vector>

#include "barrage.h"
#include "content/balance.h"
#include "content/layers.h"
#include "enemies/chapter_config.h"
#include "enemies/circle_pattern.h"
#include "enemies/combat_ledger.h"
#include "enemies/mob_handler.h"
#include "enemies/mob_moving_system.h"
#include "enemies/objects_generator.h"
#include "enemies/wave_manager.h"
#include "interface/text_pool.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "progression/experience_pool.h"
#include "progression/ship_collect_system.h"
#include "reinforcements.h"
#include "scenery/deaths_pool.h"
#include "scenery/explosion_pool.h"
#include "services/game_config.h"
#include "services/movement_system.h"
#include "services/trash_collector.h"
#include "ship/base_module.h"
#include "ship/main_module.h"
#include "ship/module_builder.h"
#include "ship/module_data.h"
#include "ship/saved_main_module.h"
#include "ship/ship_identity.h"
#include "ship/unit_level_table.h"
#include "weapons/bullet_pool.h"
#include "weapons/bullet_pool_manager.h"
#include "weapons/bullet_system.h"
#include "weapons/gun_module.h"

namespace dg::bench {

namespace {

// Sails the craft along x faster than any mob, turning back at the ends of its lane, as a
// player fleeing while the guns work.
class CraftPilot : public Component {
    DG_COMPONENT(CraftPilot)
public:
    static constexpr float SPEED = FrameWorld::CRAFT_SPEED;
    static constexpr float LANE = FrameWorld::LANE;
    void Update() override {
        if (GameConfig::Pause(engine())) return;
        Transform& t = transform();
        Vector3 p = t.Position();
        if (p.x > LANE) heading_ = -1.0f;
        if (p.x < -LANE) heading_ = 1.0f;
        p.x += heading_ * SPEED * time().deltaTime;
        t.SetPosition(p);
    }

private:
    float heading_ = 1.0f;
};

// The craft has so much health that it never breaks.
constexpr float CRAFT_HEALTH_MULTIPLIER = 1e6f;  // 100 × this per module

struct BenchKind {
    const char* name;
    float speed;
    float health, experience;
};
// Kinds of the first chapter with its health and experience (one shot kills a crab or a ray,
// a brute takes six of a rifleman's), all slower than the craft.
constexpr BenchKind KINDS[] = {
    {"MobCrab", 3.0f, 5.0f, 1.0f}, {"MobRay", 5.0f, 5.0f, 1.0f}, {"MobBrute", 2.0f, 30.0f, 4.0f}};
constexpr int KIND_COUNT = 3;

std::filesystem::path AssetFile(const char* name) {
    return std::filesystem::path(DRIFTGRID_ASSET_DIR) / name;
}

// The authored level rows of the gun kinds, from the repository's assets.
UnitLevelTable Units() {
    Result<UnitLevelTable> units = LoadUnitLevelTable(AssetFile("units.json"));
    if (!units) throw std::runtime_error(units.Error().Message());
    return std::move(units.Value());
}

// The shipped balance: the templates' healths, triggers and cadences.
Balance ShippedBalance() {
    Result<Balance> balance = LoadBalance(AssetFile(BALANCE_FILE));
    if (!balance) throw std::runtime_error(balance.Error().Message());
    return balance.Value();
}

// The guns around the core, row by row: mostly riflemen, a ring of forward turrets, tanks in
// the corners.
const char* GunAt(int x, int z) {
    if ((x == -4 || x == 4) && (z == -4 || z == 4)) return WeaponPrefabs::TANK;
    if (x == -4 || x == 4 || z == -4 || z == 4) return WeaponPrefabs::STORMTROOPER;
    return WeaponPrefabs::FORWARD_TURRET;
}

}  // namespace

FrameWorld::FrameWorld(int mobs)
    : mobs_(mobs), balance_(ShippedBalance()), prefabs_(balance_), weapons_(balance_, Units()) {
    GameLayers::Apply(engine_.physicsSettings());
    engine_.RegisterScene("Frame", nullptr);
    engine_.LoadScene(0);
    GameConfig::SetPause(engine_, false);
    BuildServices();
    BuildWeapons();
    BuildCraft();
    BuildEnemies();
    // The crowd made around the craft closes in, is outrun and falls behind, the flight
    // fills and the craft turns once; what is measured is the fight that goes on from there.
    for (int i = 0; i < WARM_UP_FRAMES; ++i)
        Frame();
}

FrameWorld::~FrameWorld() = default;

Scene& FrameWorld::scene() {
    return *engine_.ActiveScene();
}

int FrameWorld::LiveMobs() const {
    int live = 0;
    for (const MobData& data : movement_->Mobs())
        live += data.mobHandler->idle ? 0 : 1;
    return live;
}

int FrameWorld::BulletsInFlight() const {
    return barrage_->InFlight();
}

int64_t FrameWorld::BarrageShots() const {
    return barrage_->Shots();
}

void FrameWorld::BuildServices() {
    GameObject& services = scene().CreateObject("Services");
    services.AddComponent<GameConfig>();
    services.AddComponent<MovementSystem>();
    services.AddComponent<TrashCollector>();
    GameObject& popups = scene().CreateObject("TextPool");
    popups.SetActive(false);
    TextPool& pool = popups.AddComponent<TextPool>();
    pool.count = 40;
    pool.templ = &prefabs_.PopupTextTemplate();
    popups.SetActive(true);
    // What a death leaves, with the game's capacities: a puff and an orb.
    GameObject& pools = scene().CreateObject("Pools");
    pools.SetActive(false);
    DeathsPool& deaths = pools.AddComponent<DeathsPool>();
    deaths.count = 40;
    deaths.templ = &prefabs_.DeathPuffTemplate();
    ExperiencePool& orbs = pools.AddComponent<ExperiencePool>();
    orbs_ = &orbs;
    orbs.count = ORBS;
    orbs.templ = &prefabs_.ExperienceOrbTemplate();
    pools.SetActive(true);
    // The run's tally of damage and kills, which every hit reports to.
    scene().CreateObject("RunStats").AddComponent<CombatLedger>();
    scene().FlushStarts();
}

// Bullet visuals for every record in the pools the craft's guns (and its barrage) draw from,
// a few in the rest; the records and their system.
void FrameWorld::BuildWeapons() {
    Scene& s = scene();
    GameObject& pools = s.CreateObject("BulletPools");
    pools.SetActive(false);
    BulletPoolManager& manager = pools.AddComponent<BulletPoolManager>();
    for (int i = 0; i <= BulletPoolManager::MOB_BULLET_POOL; ++i) {
        GameObject& go = s.CreateObject("BulletPool", &pools.transform());
        BulletPool& pool = go.AddComponent<BulletPool>();
        const bool used = i == BulletPoolManager::STORM_TROOPER_POOL ||
                          i == BulletPoolManager::TANK_POOL ||
                          i == BulletPoolManager::FORWARD_ROCKET_POOL;
        weapons_.StockBulletPool(pool, i, used ? BULLET_RECORDS : 10);
        manager.bulletPools.emplace_back(&pool);
    }
    pools.SetActive(true);

    GameObject& explosions = s.CreateObject("Explosions");
    explosions.SetActive(false);
    ExplosionPool& blasts = explosions.AddComponent<ExplosionPool>();
    blasts.count = 50;
    blasts.templ = &prefabs_.ExplosionTemplate();
    explosions.SetActive(true);

    GameObject& records = s.CreateObject("BulletRecords");
    records.SetActive(false);
    bullets_ = &records.AddComponent<BulletSystem>();
    bullets_->records = BULLET_RECORDS;
    records.SetActive(true);
    s.FlushStarts();
}

// A 5 x 5 craft assembled in advance: the core in the middle, 24 guns around it on the 2-unit
// grid, adopted by the core at its start; the barrage on the core fires from the guns'
// muzzles.
void FrameWorld::BuildCraft() {
    Scene& s = scene();
    craft_ = &ModuleBuilder::BuildCraft(s, "Craft", {});
    craft_->gameObject().AddComponent<SavedMainModule>();
    craft_->gameObject().AddComponent<CraftPilot>();
    // It picks up the orbs it sails over, so they go back to their pool as in play.
    ShipCollectSystem& collect = craft_->gameObject().AddComponent<ShipCollectSystem>();
    collect.mask = 1 << GameLayers::COLLECTABLE;
    collect.stockRange = balance_.collection.range;
    craft_->Stats().healthMultiplier = CRAFT_HEALTH_MULTIPLIER;
    // What the craft's identity system does for the player: team A, its layer, mobs as enemies.
    auto enlist = [](BaseModule& m) {
        m.gameObject().SetLayer(GameLayers::TEAM_A);
        if (ShipIdentity* id = m.gameObject().GetComponent<ShipIdentity>()) {
            id->team = CombatTeam::TeamA;
            id->teamEnemyMask = LayerMask::MaskOf(GameLayers::MOBS);
        }
    };
    enlist(*craft_);
    Transform* body = craft_->transform().Find("Body");
    for (int z = -4; z <= 4; z += 2) {
        for (int x = -4; x <= 4; x += 2) {
            if (x == 0 && z == 0) continue;
            s.BeginBuild();
            GameObject& go = s.Instantiate(*weapons_.FindModule(GunAt(x, z)), body);
            go.transform().SetLocalPosition(Vector3(float(x), 0.0f, float(z)));
            ModuleData& data = go.AddComponent<ModuleData>();
            data.x = x;
            data.z = z;
            data.sides = {{0, 0, 2}, {2, 0, 0}, {0, 0, -2}, {-2, 0, 0}, {0, 1, 0}};
            s.EndBuild();
            BaseModule& m = *go.GetComponent<BaseModule>();
            enlist(m);
            // An assembled craft is authored with its modules' triggers on: adoption does not
            // switch them on, and without them mobs would sail through the hull unnoticed.
            m.triggerCollider->SetEnabled(true);
        }
    }
    barrage_ = &craft_->gameObject().AddComponent<Barrage>();
    barrage_->target = BULLETS_IN_FLIGHT;
    barrage_->pool = BulletPoolManager::STORM_TROOPER_POOL;
    barrage_->bullets = bullets_;
    s.FlushStarts();
    // What the craft's health system does when the multiplier changes: each module's full
    // health follows it. The guns took their full health at their start, before the core
    // shared its stats with them, and would otherwise break one by one under the crowd.
    for (BaseModule* m : craft_->gameObject().GetComponentsInChildren<BaseModule>())
        m->UpdateStockHealth();
}

// One wave per mob kind, each counting its share of the mobs, so the pools hold twice that
// share as the game sizes them; the handler generator makes one handler per mob.
void FrameWorld::BuildEnemies() {
    Scene& s = scene();
    std::vector<Enemy> rows;
    std::vector<Wave> waves;
    auto ring = std::make_shared<CirclePattern>(8.0f, 40.0f);
    int left = mobs_;
    for (int k = 0; k < KIND_COUNT; ++k) {
        const Prefab* mob = prefabs_.FindMob(KINDS[k].name);
        rows.emplace_back(KINDS[k].health, 1.0f, KINDS[k].speed, KINDS[k].experience, mob);
        const int count = k == KIND_COUNT - 1 ? left : mobs_ / KIND_COUNT;
        left -= count;
        // A wave far longer than any run: its spawn clock never fires during the benchmark.
        waves.emplace_back(std::vector<WaveMob>{WaveMob(mob)}, 1e7f, count, ring);
    }
    chapter_ = std::make_shared<ChapterConfig>(std::make_shared<EnemyConfig>(std::move(rows)),
                                               std::move(waves), AnimationCurve(), 1.0f);

    auto inactive = [&](const char* name) -> GameObject& {
        GameObject& go = s.CreateObject(name);
        go.SetActive(false);
        return go;
    };
    GameObject& handlers = inactive("MobHandlers");
    ObjectsGenerator& generator = handlers.AddComponent<ObjectsGenerator>();
    generator.objectsToSpawn = {{&prefabs_.MobHandlerTemplate(), 1}};
    generator.countObjects = mobs_;
    generator.parent = &handlers.transform();
    handlers.SetActive(true);

    GameObject& movement = inactive("MobMovingSystem");
    movement_ = &movement.AddComponent<MobMovingSystem>();
    movement_->playerTransform = &craft_->transform();
    movement_->handlersGenerator = &generator;
    movement.SetActive(true);

    GameObject& manager = inactive("WaveManager");
    waves_ = &manager.AddComponent<WaveManager>();
    waves_->chapter = chapter_;
    waves_->mobMovingSystem = movement_;
    waves_->handlersGenerator = &generator;
    waves_->playerTransform = &craft_->transform();
    waves_->ordinaryKinds = &prefabs_.OrdinaryKinds();
    manager.SetActive(true);
    s.FlushStarts();

    waves_->StartChapter();
    for (int k = 0; k < KIND_COUNT; ++k) {
        const Wave& wave = *chapter_->GetWave(k);
        waves_->TrySpawn(wave.GetCount(), wave);
    }
    // After the chapter started: it reads the run's copy of the chapter.
    GameObject& reserve = inactive("Reinforcements");
    reinforcements_ = &reserve.AddComponent<Reinforcements>();
    reinforcements_->waves = waves_;
    reserve.SetActive(true);
    s.FlushStarts();
}

int64_t FrameWorld::Respawns() const {
    return reinforcements_->Spawned();
}

int FrameWorld::OrbsOut() const {
    return ORBS - orbs_->IdleCount();
}

}  // namespace dg::bench
