#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "content/game_assembly.h"
#include "content/game_scenes.h"
#include "content/run_stats.h"
#include "enemies/mob_handler.h"
#include "enemies/mob_moving_system.h"
#include "interface/nick_panel_ui.h"
#include "interface/pointer_system.h"
#include "platform/render/camera.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/ui/text.h"
#include "scenery/bg_changer.h"
#include "scenery/hand_creative.h"
#include "scenery/water_move_system.h"
#include "scenery/water_part.h"
#include "services/game_config.h"
#include "ship/main_module.h"
#include "ship/player_controller.h"
#include "stage/stage_manager.h"

namespace dg {
namespace {

constexpr float FRAME = 1.0f / 60.0f;

struct GameSceneRun {
    explicit GameSceneRun(std::filesystem::path assets = DRIFTGRID_ASSET_DIR) {
        GameSceneOptions options;
        options.assetDir = std::move(assets);
        options.onError = [this](const std::string& message) { errors.push_back(message); };
        RegisterGameScenes(engine, std::move(options));
        engine.LoadScene(BOOT_SCENE_NAME);
    }
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s / FRAME); ++i)
            engine.Tick(FRAME);
    }
    Scene& scene() { return *engine.ActiveScene(); }

    Engine engine;
    std::vector<std::string> errors;
};

// The boot scene hands over to the game scene, which opens on the menu with no mob out.
// After START and ten seconds with nobody at the controls mobs are out, the start guns have
// fired and killed, and the craft still holds its start modules, under a main camera.
TEST(GameScene, BuildsAndRunsTenSecondsWithMobsSpawned) {
    GameSceneRun run;
    run.Seconds(5.0f);
    ASSERT_TRUE(run.errors.empty()) << run.errors.front();
    Scene& scene = run.scene();
    StageManager* stage = scene.FindObjectOfType<StageManager>();
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->State(), StageManager::StageState::Menu);
    RunStats* menuStats = scene.FindObjectOfType<RunStats>();
    ASSERT_NE(menuStats, nullptr);
    EXPECT_FALSE(menuStats->Started());

    stage->StartStage();
    run.Seconds(10.5f);  // the loading fade covers the start
    EXPECT_NE(Camera::Main(scene), nullptr);
    PlayerController* player = scene.FindObjectOfType<PlayerController>();
    ASSERT_NE(player, nullptr);
    MainModule* main = player->GetComponent<MainModule>();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->Modules().size(), 5u);
    EXPECT_EQ(scene.FindObjectsOfType<MainModule>().size(), 4u);  // the player and three bots

    MobMovingSystem* mobs = scene.FindObjectOfType<MobMovingSystem>();
    ASSERT_NE(mobs, nullptr);
    EXPECT_EQ(mobs->Mobs().size(), static_cast<size_t>(GameCapacities{}.mobHandlers));
    int living = 0;
    for (const MobData& mob : mobs->Mobs()) {
        if (mob.mobHandler->idle) continue;
        ++living;
    }
    EXPECT_GT(living, 0);

    RunStats* stats = scene.FindObjectOfType<RunStats>();
    ASSERT_NE(stats, nullptr);
    EXPECT_TRUE(stats->Started());
    EXPECT_NEAR(stats->SecondsSurvived(), 10.0f, 0.5f);
    EXPECT_GT(stats->Kills(), 0);  // the start guns reach the first mobs
    EXPECT_GT(stats->ShotsFired(), 0);
}

TEST(GameScene, ABadChapterIsReportedInsteadOfBuilt) {
    const auto dir = std::filesystem::temp_directory_path() / "dg_content_bad_assets";
    std::filesystem::remove_all(dir);
    std::filesystem::copy(DRIFTGRID_ASSET_DIR, dir, std::filesystem::copy_options::recursive);
    std::ofstream(dir / "chapters" / "chapter_1.json")
        << R"({"_enemyConfig": "enemies_1", "_waves": [{"_time": 30, "_count": 5,
              "_pattern": "ring_near", "_mobs": ["MobNone"]}]})";
    GameSceneRun run(dir);
    run.Seconds(0.5f);
    ASSERT_EQ(run.errors.size(), 1u);
    EXPECT_NE(run.errors[0].find("chapter_1.json: field '_waves[0]._mobs[0]': unknown template"),
              std::string::npos)
        << run.errors[0];
    EXPECT_EQ(run.scene().FindObjectOfType<PlayerController>(), nullptr);
    std::filesystem::remove_all(dir);
}

// Unlike the unit rows and gun settings, the balance has no built-in values to fall back on.
TEST(GameScene, AMissingBalanceFileIsReportedInsteadOfBuilt) {
    const auto dir = std::filesystem::temp_directory_path() / "dg_content_no_balance";
    std::filesystem::remove_all(dir);
    std::filesystem::copy(DRIFTGRID_ASSET_DIR, dir, std::filesystem::copy_options::recursive);
    std::filesystem::remove(dir / "balance.json");
    GameSceneRun run(dir);
    run.Seconds(0.5f);
    ASSERT_EQ(run.errors.size(), 1u);
    EXPECT_NE(run.errors[0].find("balance.json: cannot open the file"), std::string::npos)
        << run.errors[0];
    EXPECT_EQ(run.scene().FindObjectOfType<PlayerController>(), nullptr);
    std::filesystem::remove_all(dir);
}

// The game scene marks its opponents' crafts, shows the background of the stored level and
// keeps water under the craft.
TEST(GameScene, WiresThePointersAndTheScenery) {
    GameSceneRun run;
    run.Seconds(1.0f);
    ASSERT_TRUE(run.errors.empty()) << run.errors.front();
    Scene& scene = run.scene();
    const PointerSystem* pointers = scene.FindObjectOfType<PointerSystem>();
    ASSERT_NE(pointers, nullptr);
    EXPECT_EQ(pointers->Pointers().size(), 3u);  // the three opponents' crafts
    for (const NickPanelUI* plate : scene.FindObjectsOfType<NickPanelUI>())
        EXPECT_FALSE(plate->nickText->text.empty());
    const BGChanger* background = scene.FindObjectOfType<BGChanger>();
    ASSERT_NE(background, nullptr);
    EXPECT_GE(background->pack.size(), 5u);
    EXPECT_EQ(background->Current(), 0);
    EXPECT_NE(scene.FindObjectOfType<PlayerController>()->GetComponent<WaterMoveSystem>(), nullptr);
    EXPECT_EQ(scene.FindObjectsOfType<WaterPart>().size(), 9u);
    EXPECT_NE(scene.FindObjectOfType<HandCreative>(), nullptr);
}

}  // namespace
}  // namespace dg
