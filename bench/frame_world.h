#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "content/enemy_prefabs.h"
#include "content/weapon_prefabs.h"
#include "platform/scene/engine.h"

namespace dg {

class BulletSystem;
class ExperiencePool;
class ChapterConfig;
class MainModule;
class MobMovingSystem;
class Scene;
class Transform;
class WaveManager;

namespace bench {

class Barrage;
class Reinforcements;

// The game scene the frame benchmark runs, headless: a craft of 25 modules (the core and 24
// guns: riflemen, forward turrets and tanks at their first level) sailing to and fro through
// `mobs` live mobs that close in on it from a ring, with the scene services the game has
// (pause flag, motion tasks, trash collector, popup texts), the enemy side wired as the scene
// assembly does it (handler generator, movement system, wave manager, pools) and the weapons
// side (bullet pools, explosion pool, `BULLET_RECORDS` bullet records and their system).
//
// Besides the guns' own shots, which mostly land within a quarter of a second, a barrage on
// the craft (`barrage.h`) keeps `BULLETS_IN_FLIGHT` records flying at the end of every frame, as
// in the heaviest fight: the bullet job, the ageing, the bullet contacts and the hits all
// carry a full load. The records hold a reserve beyond that so the guns' volleys always find
// free ones.
//
// The mobs die of their hits through the game's own paths (the handler's death, the puff and
// the orb it leaves, the body's return to its pool), and `Reinforcements` has the wave
// manager spawn as many again around the craft every frame, so the crowd stays at `mobs`
// (short only of the frame's dead) however long the benchmark runs; the craft picks up the
// orbs it sails over. The modules never break (huge health). The craft outruns its mobs, so
// those it passes fall behind, leave the active box and are put back on the ring by the
// movement system: the crowd keeps its density instead of collapsing onto the craft.
//
// Each kind's pool holds twice its wave's count, at most the chapter cap per pool
// (`Wave::PoolSize`); the chapter is built here, past the loader's bounds, so 50,000 mobs are
// three waves of 16,667 drawing on pools of 20,000.
class FrameWorld {
public:
    static constexpr float FRAME = 1.0f / 60.0f;
    static constexpr int MODULES = 25;
    // The craft sails to and fro along a lane; at each end it turns into the crowd trailing
    // it, and the fight swings from calm to heavy and back. A measurement over one pass from
    // end to end (whatever phase it starts at) holds one turn: runs compare like for like.
    static constexpr float CRAFT_SPEED = 7.0f;
    static constexpr float LANE = 150.0f;  // the craft turns at x = ±LANE
    static constexpr int LEG_FRAMES = static_cast<int>(2.0f * LANE / (CRAFT_SPEED * FRAME)) + 1;
    // One pass is played before anything is measured: past the first seconds (the craft in
    // the middle of its whole starting crowd), and every list of the scene has met the peak
    // of a pass, so what is measured is steady play.
    static constexpr int WARM_UP_FRAMES = LEG_FRAMES;
    static constexpr int BULLETS_IN_FLIGHT = 2000;
    static constexpr int BULLET_RECORDS = BULLETS_IN_FLIGHT + 100;  // > one volley of every gun
    static constexpr int ORBS = 800;                                // the game's orb pool
    explicit FrameWorld(int mobs);
    ~FrameWorld();
    FrameWorld(const FrameWorld&) = delete;
    FrameWorld& operator=(const FrameWorld&) = delete;

    // One whole frame of the engine.
    void Frame() { engine_.Tick(FRAME); }

    Scene& scene();
    int Mobs() const { return mobs_; }
    int LiveMobs() const;
    int BulletsInFlight() const;
    // Shots the barrage has fired since the world was made.
    int64_t BarrageShots() const;
    // Mobs spawned in place of the dead since the world was made.
    int64_t Respawns() const;
    // Orbs lying in the sea (out of their pool).
    int OrbsOut() const;
    MainModule& Craft() { return *craft_; }

private:
    void BuildServices();
    void BuildWeapons();
    void BuildCraft();
    void BuildEnemies();

    int mobs_;
    Engine engine_;
    Balance balance_;
    EnemyPrefabs prefabs_;
    WeaponPrefabs weapons_;
    std::shared_ptr<ChapterConfig> chapter_;
    MainModule* craft_ = nullptr;
    MobMovingSystem* movement_ = nullptr;
    WaveManager* waves_ = nullptr;
    BulletSystem* bullets_ = nullptr;
    Barrage* barrage_ = nullptr;
    Reinforcements* reinforcements_ = nullptr;
    ExperiencePool* orbs_ = nullptr;
};

}  // namespace bench
}  // namespace dg
