/*
 * Checks interface widgets and the boot scenes without building the full game. Most tests take an
 * empty scene from the fixture, create just the objects a widget needs, wire its fields by hand
 * and read back scales, colours and texts. Timed widgets are driven by explicit ticks, so the
 * length of a fade follows from the step and the number of frames. The boot test uses its own
 * Engine, because there the set and order of registered scenes matter.
 */
#include <gtest/gtest.h>

#include "interface/flash_ui.h"
#include "interface/global_ui.h"
#include "interface/module_status_ui.h"
#include "interface/sprite_slider.h"
#include "interface/stage_bar_ui.h"
#include "interface/stage_panel_ui.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "stage/boot_manager.h"
#include "stage/boot_scene_resender.h"

namespace dg {
namespace {

struct StageWidgets : ::testing::Test {
    StageWidgets() {
        // A null builder gives a scene with no objects of its own. This first load takes effect at
        // once, so tests can create objects before any tick.
        engine.RegisterScene("Widgets", nullptr);
        engine.LoadScene(0);
    }
    Scene& scene() { return *engine.ActiveScene(); }
    GameObject& Object(const char* name) { return scene().CreateObject(name); }
    Engine engine;
};

TEST_F(StageWidgets, HealthBarScalesItsFillAndGrowsItsMaximum) {
    SpriteSlider& bar = Object("Bar").AddComponent<SpriteSlider>();
    bar.inside = &Object("Inside").transform();
    ModuleStatusUI& status = Object("Status").AddComponent<ModuleStatusUI>();
    status.healthBar = &bar;

    status.SetMaxValue(40);
    status.SetValue(10);
    // 10 of 40 gives a quarter on x; the other axes keep their scale.
    EXPECT_EQ(bar.inside->LocalScale(), Vector3(0.25f, 1.0f, 1.0f));
    status.SetValue(60);  // above the maximum: a full bar, and 60 is the new maximum
    EXPECT_FLOAT_EQ(bar.maxValue, 60.0f);
    EXPECT_EQ(bar.inside->LocalScale(), Vector3(1.0f, 1.0f, 1.0f));
    // Measured against the grown maximum: 30 of 60 is a half, where the earlier 40 would have
    // given 0.75.
    status.SetValue(30);
    EXPECT_EQ(bar.inside->LocalScale(), Vector3(0.5f, 1.0f, 1.0f));
    status.SetMaxValue(0);
    status.SetValue(0);  // no maximum: empty, never a NaN scale
    EXPECT_EQ(bar.inside->LocalScale(), Vector3(0.0f, 1.0f, 1.0f));
}

TEST_F(StageWidgets, StageBarAndMarkers) {
    StageBarUI& bar = Object("StageBar").AddComponent<StageBarUI>();
    bar.stageSlider = &Object("Slider").AddComponent<Slider>();
    bar.currentLevelText = &Object("Current").AddComponent<Text>();
    bar.nextLevelText = &Object("Next").AddComponent<Text>();
    bar.nextLevelImage = &Object("NextImage").AddComponent<Image>(Color::Gray());
    bar.completeColor = Color::Green();
    bar.Initialize(3);
    // Stage 2 of 3 on level 7: the slider shows the stage, the texts show 7 and 8, and the next
    // level's image stays gray.
    bar.UpdateStage(2, 7);
    EXPECT_FLOAT_EQ(bar.stageSlider->Value(), 2.0f);
    EXPECT_EQ(bar.currentLevelText->text, "7");
    EXPECT_EQ(bar.nextLevelText->text, "8");
    EXPECT_EQ(bar.nextLevelImage->color.g, Color::Gray().g);
    // Reaching the count given to Initialize turns the image to completeColor, whose green channel
    // is 1.
    bar.UpdateStage(3, 7);
    EXPECT_EQ(bar.nextLevelImage->color.g, 1.0f);

    StagePanelUI& panel = Object("Stages").AddComponent<StagePanelUI>();
    for (int i = 0; i < 3; ++i)
        panel.stageImages.emplace_back(&Object("Stage").AddComponent<Image>(Color::Gray()));
    panel.color = Color::Red();
    // Colours the first two markers. Red has a red channel of 1 and gray 0.5, so that channel
    // alone tells them apart.
    panel.UpdatePanel(2);
    EXPECT_EQ(panel.stageImages[0]->color.r, 1.0f);
    EXPECT_EQ(panel.stageImages[1]->color.r, 1.0f);
    EXPECT_EQ(panel.stageImages[2]->color.r, 0.5f);
    panel.UpdatePanel(9);  // more stages than markers
    EXPECT_EQ(panel.stageImages[2]->color.r, 1.0f);
}

TEST_F(StageWidgets, FlashFadesInAboutASeventhOfASecondAndIsNotRestarted) {
    GlobalUI& ui = Object("UI").AddComponent<GlobalUI>();
    GameObject& flash = Object("Flash");
    flash.SetActive(false);
    Image& image = flash.AddComponent<Image>(Color::Clear());
    flash.AddComponent<FlashUI>().image = &image;
    ui.flashPanel = &flash;

    // Gives the frame a delta of 0.01 before Flash is called, since the first fade step runs
    // inside that call: 1 - 0.01 * 7 = 0.93.
    engine.Tick(0.01f);
    ui.Flash();
    EXPECT_TRUE(flash.ActiveSelf());
    EXPECT_FLOAT_EQ(image.color.a, 1.0f - 0.01f * 7.0f);  // opaque white, then the first step
    EXPECT_EQ(image.color.r, 1.0f);
    engine.Tick(0.05f);
    const float mid = image.color.a;
    ui.Flash();  // already running: no restart
    EXPECT_FLOAT_EQ(image.color.a, mid);
    int frames = 0;
    // The frame cap ends the loop if the panel never hides itself, so the test fails instead of
    // hanging.
    while (flash.ActiveSelf() && frames < 100) {
        engine.Tick(0.01f);
        ++frames;
    }
    EXPECT_FALSE(flash.ActiveSelf());
    // The 0.06 is the first step of 0.01 plus the 0.05 tick. A full fade takes 1/7, about 0.143 s,
    // which leaves some eight or nine frames for the loop; the tolerance allows for whole frames.
    EXPECT_NEAR(0.06f + 0.01f * static_cast<float>(frames), 1.0f / 7.0f, 0.025f);
}

TEST_F(StageWidgets, LoadingScreenCoversTheScreenForItsCallback) {
    GlobalUI& ui = Object("UI").AddComponent<GlobalUI>();
    GameObject& loading = Object("Loading");
    loading.SetActive(false);
    Image& image = loading.AddComponent<Image>();
    ui.loadingPanel = &loading;

    std::vector<float> alphas;
    float atCallback = -1.0f;
    // Stays at -1 until the callback runs, so the check after the call can tell that it has not.
    int64_t callbackFrame = -1;
    ui.SetActiveLoadingScreen([&] {
        atCallback = image.color.a;
        callbackFrame = scene().time().frameCount;
    });
    EXPECT_TRUE(loading.ActiveSelf());
    EXPECT_EQ(callbackFrame, -1);  // never in the call itself
    // One alpha is stored per tick, so the size of the list is the length of the whole fade in
    // frames.
    while (ui.LoadingScreenRunning() && alphas.size() < 100) {
        engine.Tick(1.0f / 60.0f);
        alphas.push_back(image.color.a);
    }
    EXPECT_FLOAT_EQ(atCallback, 1.0f);
    EXPECT_FALSE(loading.ActiveSelf());
    // About 1/6 s in and 1/6 s out at 60 frames per second.
    EXPECT_NEAR(static_cast<float>(alphas.size()), 20.0f, 2.0f);
    // No tick came before the call, so the frame count at the callback is the length of the fade
    // in: 1/6 s * 60 = 10 frames.
    EXPECT_NEAR(static_cast<float>(callbackFrame), 10.0f, 1.0f);
}

TEST_F(StageWidgets, CardSlotsCentreTheirRow) {
    // Each case pairs a card count with the x positions expected for three slots. Neighbours are
    // 305 apart and the row is centred on 0, so two cards sit at -152.5 and 152.5. Five cards are
    // cut to the three slots, and none gives an empty list.
    const std::vector<std::pair<int, std::vector<float>>> cases{{3, {-305.0f, 0.0f, 305.0f}},
                                                                {2, {-152.5f, 152.5f}},
                                                                {1, {0.0f}},
                                                                {0, {}},
                                                                {5, {-305.0f, 0.0f, 305.0f}}};
    for (const auto& [cards, xs] : cases)
        EXPECT_EQ(GlobalUI::CardPositions(cards, 3), xs) << cards << " cards";
}

TEST(StageBoot, BootLoadsTheGameSceneByNameAndTheResenderIndexOne) {
    Engine engine;
    engine.RegisterScene("Boot", [](Scene& s) {
        s.CreateObject("Boot").AddComponent<BootManager>().sceneToLoad = "Game";
    });
    // Registration order sets the build index: Boot is 0, Game 1 and Stray 2. Game must stay
    // second for the resender's check below.
    engine.RegisterScene("Game", nullptr);
    engine.RegisterScene(
        "Stray", [](Scene& s) { s.CreateObject("Resender").AddComponent<BootSceneResender>(); });
    engine.LoadScene("Boot");
    // The boot scene is still active here; its manager switches scenes during the next tick.
    EXPECT_EQ(engine.ActiveScene()->Service<BootManager>()->sceneToLoad, "Game");
    engine.Tick(0.016f);
    EXPECT_EQ(engine.ActiveScene()->Name(), "Game");
    // The manager belonged to the boot scene and went away with it.
    EXPECT_FALSE(engine.ActiveScene()->Service<BootManager>());

    // With a scene already active, the load waits for the next tick, unlike the first load above.
    engine.LoadScene("Stray");
    engine.Tick(0.016f);  // the switch to the stray scene
    EXPECT_EQ(engine.ActiveScene()->Name(), "Stray");
    engine.Tick(0.016f);  // a frame later it sends on
    EXPECT_EQ(engine.ActiveScene()->BuildIndex(), 1);
}

}  // namespace
}  // namespace dg
