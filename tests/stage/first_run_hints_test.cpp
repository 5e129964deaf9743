/*
 * Drives the registered game scenes through an Engine to check that a first-run hint stays up
 * until its action is done and is then remembered. The fixture goes from the boot scene to the
 * menu, and Start begins a stage. The test then steers through the joystick override and reloads.
 * The Engine and its store outlive the reload, which is how the second run knows of the first.
 */
#include "stage/first_run_hints.h"

#include <gtest/gtest.h>

#include "content/game_scenes.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/store/settings_store.h"
#include "stage/stage_manager.h"

namespace dg {
namespace {

constexpr float FRAME = 1.0f / 60.0f;

struct HintsRun : ::testing::Test {
    HintsRun() {
        GameSceneOptions options;
        options.assetDir = DRIFTGRID_ASSET_DIR;
        RegisterGameScenes(engine, std::move(options));
        engine.LoadScene(BOOT_SCENE_NAME);
        // The boot scene hands over during a tick, so the hints can be looked up only after these
        // frames.
        Frames(2);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Tick(FRAME);
    }
    Scene& scene() { return *engine.ActiveScene(); }
    // Looked up on each call because a reload replaces the scene's objects; a missing component
    // would be a null dereference, hence the test's opening assert.
    FirstRunHints& Hints() { return *scene().FindObjectOfType<FirstRunHints>(); }
    void Start() {
        scene().FindObjectOfType<StageManager>()->StartStage();
        Frames(30);
    }

    Engine engine;
};

// The steering hint waits for the first steer, then gives way to the next one; a second run
// (the same store) never shows it again, and nothing shows on the menu.
TEST_F(HintsRun, EachHintShowsUntilDoneOnceAndNeverAgain) {
    ASSERT_NE(scene().FindObjectOfType<FirstRunHints>(), nullptr);
    // COUNT stands for no hint showing.
    EXPECT_EQ(Hints().Showing(), FirstRunHints::COUNT) << "the menu is left clear";
    Start();
    EXPECT_EQ(Hints().Showing(), FirstRunHints::Steer);
    Frames(60);
    EXPECT_EQ(Hints().Showing(), FirstRunHints::Steer) << "shown until done";

    engine.joystick().SetOverride(true, {1.0f, 0.0f});
    Frames(5);
    engine.joystick().SetOverride(false, {});
    Frames(2);
    EXPECT_TRUE(Hints().Done(FirstRunHints::Steer));
    EXPECT_EQ(engine.store().GetInt(FirstRunHints::KEYS[FirstRunHints::Steer], 0), 1);
    EXPECT_NE(Hints().Showing(), FirstRunHints::Steer);

    scene().FindObjectOfType<StageManager>()->ReloadScene();
    Frames(5);
    Start();
    EXPECT_NE(Hints().Showing(), FirstRunHints::Steer) << "remembered across runs";
}

}  // namespace
}  // namespace dg
