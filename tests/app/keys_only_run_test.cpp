#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/game_session.h"
#include "app/input_mapping.h"
#include "app/input_script.h"
#include "app/program.h"
#include "app/screen_mapping.h"
#include "interface/global_ui.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/ui/canvas.h"
#include "progression/upgrade_system.h"
#include "services/game_config.h"
#include "ship/main_module.h"
#include "stage/stage_manager.h"

namespace dg {
namespace {

constexpr double FRAME = 1.0 / 60.0;

// A whole run with the keyboard alone, through the same script player and mapper as
// --input-script: START, a card, a cell, pause and resume, and PLAY AGAIN after the loss.
// Seed 1 offers the health plate, the tank and the engine at the first level; the first Right
// shows the focus on the first card, the second moves it to the tank, which asks for a cell.
constexpr const char* SCRIPT = R"(# keys only
0.5 key Enter down
0.6 key Enter up
20 key Right down
20.1 key Right up
20.5 key Right down
20.6 key Right up
21 key Enter down
21.1 key Enter up
22 key Up down
22.1 key Up up
23 key Enter down
23.1 key Enter up
23.5 key Enter down
23.6 key Enter up
26 key Escape down
26.1 key Escape up
27 key Enter down
27.1 key Enter up
31 key Enter down
31.1 key Enter up
33 key Enter down
33.1 key Enter up
)";

struct KeysOnlyRun : ::testing::Test {
    KeysOnlyRun() {
        dir =
            std::filesystem::temp_directory_path() / ("driftgrid_keys_" + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        ProgramOptions options;
        options.headless = true;
        options.seed = 1;
        options.dataDir = dir;
        SetUpEngine(engine, options, &failure);
        input.SetMapping(
            ScreenMapping::ForWindow(Canvas::REFERENCE_WIDTH, Canvas::REFERENCE_HEIGHT));
        std::string error;
        std::optional<InputScript> script = InputScript::Parse(SCRIPT, "keys", error);
        EXPECT_TRUE(script) << error;
        if (script) player = std::make_unique<InputScriptPlayer>(std::move(*script));
    }
    ~KeysOnlyRun() override { std::filesystem::remove_all(dir); }

    // Plays until `until` seconds from the start.
    void PlayTo(double until) {
        while (time + FRAME / 2 < until && player) {
            player->Apply(time, input);
            engine.Tick(static_cast<float>(FRAME));
            time += FRAME;
            ASSERT_FALSE(failure.failed);
        }
    }
    StageManager* Stage() { return engine.ActiveScene()->FindObjectOfType<StageManager>(); }
    UpgradeSystem* Upgrades() { return engine.ActiveScene()->FindObjectOfType<UpgradeSystem>(); }
    MainModule* Craft() { return engine.ActiveScene()->FindObjectOfType<MainModule>(); }

    std::filesystem::path dir;
    Engine engine;
    SceneFailure failure;
    InputMapper input{engine};
    std::unique_ptr<InputScriptPlayer> player;
    double time = 0.0;
};

TEST_F(KeysOnlyRun, StartCardCellPauseResumeAndPlayAgain) {
    PlayTo(0.3);
    ASSERT_NE(Stage(), nullptr);
    EXPECT_EQ(Stage()->State(), StageManager::StageState::Menu);
    PlayTo(1.0);
    EXPECT_EQ(Stage()->State(), StageManager::StageState::Running) << "Enter pressed START";
    // Nobody steers: the opening swarm would sink a craft left standing before the first level.
    Craft()->health = 1000000;

    PlayTo(19.9);
    ASSERT_TRUE(GameConfig::Pause(engine)) << "the first level's cards are up";
    const size_t modules = Craft()->Modules().size();
    PlayTo(21.5);
    ASSERT_TRUE(Upgrades()->InPlacement()) << "the tank card asks for a place";
    PlayTo(22.5);
    ASSERT_NE(Upgrades()->FocusedTarget(), nullptr) << "Up showed a focus";
    PlayTo(25.0);
    EXPECT_FALSE(Upgrades()->InPlacement());
    EXPECT_EQ(Craft()->Modules().size(), modules + 1) << "Enter placed on a cell";
    EXPECT_FALSE(GameConfig::Pause(engine)) << "the run went on (Enter again while the pick "
                                               "was shown did not pause it)";

    PlayTo(26.5);
    EXPECT_TRUE(GameConfig::Pause(engine)) << "Esc paused";
    PlayTo(27.5);
    EXPECT_FALSE(GameConfig::Pause(engine)) << "Enter resumed";

    // The loss itself is not a key: the main module is destroyed here.
    PlayTo(28.0);
    Craft()->DecreaseHealth(1000000);
    PlayTo(28.5);
    ASSERT_EQ(Stage()->State(), StageManager::StageState::Over);
    GlobalUI* ui = engine.ActiveScene()->Service<GlobalUI>();
    ASSERT_NE(ui, nullptr);
    EXPECT_FALSE(ui->gameOverPanel->ActiveSelf()) << "the loss plays before the panel";
    PlayTo(30.9);
    EXPECT_TRUE(ui->gameOverPanel->ActiveSelf());
    PlayTo(32.5);
    ASSERT_NE(Stage(), nullptr);
    EXPECT_EQ(Stage()->State(), StageManager::StageState::Menu) << "Enter pressed PLAY AGAIN";
    PlayTo(34.0);
    EXPECT_EQ(Stage()->State(), StageManager::StageState::Running) << "and START again";
}

}  // namespace
}  // namespace dg
