#include <gtest/gtest.h>

#include <memory>

#include "app/state_hash.h"
#include "content/game_scenes.h"
#include "enemies/mob_handler.h"
#include "enemies/mob_moving_system.h"
#include "enemies/wave_manager.h"
#include "platform/jobs/parallel_for.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/services/random.h"
#include "stage/stage_manager.h"
#include "weapons/bullet_system.h"

namespace dg {
namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr int FRAMES = 1000;
// Mobs of the first wave spawned on top of the chapter's own five seconds before the end:
// enough that the mobs' jobs split over several threads, and still a crowd under fire when
// the hash is taken.
constexpr int CROWD = 400;
constexpr int CROWD_AT = FRAMES - 300;

struct Outcome {
    uint64_t hash = 0;
    int liveMobs = 0;
    int shotsInFlight = 0;
};

// The real game from a seed, its run started from the menu with a crowd around the craft and
// played for FRAMES fixed frames with no hand on the controls, every job of every frame on
// `workers` threads.
Outcome Play(uint64_t seed, int workers) {
    Engine engine;
    engine.SetRandom(std::make_unique<Random>(seed));
    GameSceneOptions options;
    options.assetDir = DRIFTGRID_ASSET_DIR;
    RegisterGameScenes(engine, std::move(options));
    Outcome out;
    JobWorkers pool(workers);
    pool.Run([&] {
        engine.LoadScene(BOOT_SCENE_NAME);
        for (int i = 0; i < 30; ++i)  // the menu settles
            engine.Tick(FRAME);
        Scene& scene = *engine.ActiveScene();
        scene.FindObjectOfType<StageManager>()->StartStage();
        for (int i = 0; i < FRAMES; ++i) {
            if (i == CROWD_AT) {
                WaveManager& waves = *scene.FindObjectOfType<WaveManager>();
                waves.TrySpawn(CROWD, *waves.chapter->GetWave(0));
            }
            engine.Tick(FRAME);
        }
    });
    Scene& scene = *engine.ActiveScene();
    out.hash = HashGameState(scene);
    if (const MobMovingSystem* mobs = scene.FindObjectOfType<MobMovingSystem>()) {
        for (const MobData& data : mobs->Mobs())
            out.liveMobs += data.mobHandler && !data.mobHandler->idle ? 1 : 0;
    }
    if (const BulletSystem* bullets = scene.FindObjectOfType<BulletSystem>())
        out.shotsInFlight = bullets->InFlight();
    return out;
}

// The mobs' movement, the bullets and the physics split their work over the threads there
// are; the run must come out the same, to the bit, on any number of them.
TEST(WorkersDeterminism, OneTwoAndAllWorkersPlayTheSameRun) {
    const int all = JobWorkers::DefaultCount();
    const Outcome one = Play(5, 1);
    // What is compared must hold a fight: a crowd and shots in the air.
    EXPECT_GE(one.liveMobs, CROWD / 2);
    EXPECT_GT(one.shotsInFlight, 0);
    for (int workers : {2, all}) {
        const Outcome other = Play(5, workers);
        EXPECT_EQ(HashText(other.hash), HashText(one.hash)) << workers << " workers";
        EXPECT_EQ(other.liveMobs, one.liveMobs) << workers << " workers";
    }
}

}  // namespace
}  // namespace dg
