/*
 * Ticks an Engine at a fixed frame time and checks how the camera services behave in a live scene.
 * CameraConfig holds the distance and offsets of the current view, CameraController takes that
 * distance to place its camera while its rig glides after a target, and CameraTarget leans a
 * follow point by joystick input. The config and the rigs are filled in while their object is
 * inactive, so the values are in place when it is switched on.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "services/camera_config.h"
#include "services/camera_controller.h"
#include "services/camera_target.h"
#include "services/input_system.h"
#include "services/player_settings.h"

namespace dg {
namespace {

struct CameraFixture : ::testing::Test {
    CameraFixture() {
        engine.RegisterScene("Cam", nullptr);
        engine.LoadScene(0);
        GameObject& go = scene().CreateObject("CameraConfig");
        // Kept inactive until distance is 20, so activation already sees that value. The run
        // distances expected below derive from it, such as 20 × 1.4 = 28.
        go.SetActive(false);
        config = &go.AddComponent<CameraConfig>();
        config->distance = 20.0f;
        go.SetActive(true);
    }
    Scene& scene() { return *engine.ActiveScene(); }
    Engine engine;
    // Borrowed from its scene object. It must not be used once a second CameraConfig has taken
    // over and a tick has passed.
    CameraConfig* config = nullptr;
};

TEST_F(CameraFixture, ViewSequenceKeepsTheRunDistanceAcrossOtherViews) {
    EXPECT_EQ(scene().Service<CameraConfig>(), config);
    config->SetMenuMode();
    EXPECT_FLOAT_EQ(config->distance, 30.0f);
    config->SetNormalMode();
    EXPECT_FLOAT_EQ(config->distance, 20.0f);

    config->ChangeInGameDistance(1.4f);  // a growing craft: applied at the next run view
    EXPECT_FLOAT_EQ(config->distance, 20.0f);
    // LastDistance already holds 20 × 1.4 = 28 while the distance in use stays at 20 until
    // SetNormalMode picks it up.
    EXPECT_FLOAT_EQ(config->LastDistance(), 28.0f);
    config->SetNormalMode();
    EXPECT_FLOAT_EQ(config->distance, 28.0f);

    config->offsetRotation = {10, 0, 0};
    // The upgrade view overwrites both distance and rotation offset, so SetNormalMode has to bring
    // back the run view's 28 and {10, 0, 0}.
    config->SetUpgradeMode();
    EXPECT_FLOAT_EQ(config->distance, 21.0f);
    EXPECT_EQ(config->offsetRotation, (Vector3{0, 0, 0}));
    config->SetNormalMode();
    EXPECT_FLOAT_EQ(config->distance, 28.0f);
    EXPECT_EQ(config->offsetRotation, (Vector3{10, 0, 0}));

    // The factor applies to the original 20, not to the current 28: factors replace each other and
    // do not compound.
    config->ChangeInGameDistance(1.0f);  // a shrinking craft: at once
    EXPECT_FLOAT_EQ(config->distance, 20.0f);
    EXPECT_FLOAT_EQ(config->LastDistance(), 20.0f);
}

TEST_F(CameraFixture, ShopViewIsRelativeAndChangeDistanceOnlyActsInTheRunView) {
    config->SetShopMode();
    config->SetShopMode();
    EXPECT_FLOAT_EQ(config->offsetPosition.z, -5.0f);
    EXPECT_FLOAT_EQ(config->distance, 0.0f);
    EXPECT_FLOAT_EQ(config->offsetRotation.y, -90.0f);
    // Scaling the run distance of 20 here would show 40; the shop's 0 has to stay.
    config->ChangeDistance(2.0f);
    EXPECT_FLOAT_EQ(config->distance, 0.0f);
    config->SetNormalMode();
    // Back in the run view the same factor counts: 20 × 2 = 40, so the two shop calls left the run
    // distance untouched.
    config->ChangeDistance(2.0f);
    EXPECT_FLOAT_EQ(config->distance, 40.0f);
}

TEST_F(CameraFixture, SecondConfigReplacesTheFirst) {
    // Taken before the tick, because config itself cannot be followed to its object after the
    // component is gone.
    GameObject& first = config->gameObject();
    GameObject& other = scene().CreateObject("Other");
    auto& second = other.AddComponent<CameraConfig>();
    EXPECT_EQ(scene().Service<CameraConfig>(), &second);
    engine.Tick(0.01f);
    EXPECT_EQ(first.GetComponent<CameraConfig>(), nullptr);  // only the component goes
    EXPECT_TRUE(first.IsAlive());
}

TEST_F(CameraFixture, RigGlidesTowardItsTargetAndStaysWithoutOne) {
    GameObject& rig = scene().CreateObject("Rig");
    rig.SetActive(false);
    rig.transform().SetLocalEulerAngles({50, 0, 0});
    GameObject& cam = scene().CreateObject("Camera", &rig.transform());
    GameObject& target = scene().CreateObject("Target");
    target.transform().SetPosition({10, 0, 0});
    auto& controller = rig.AddComponent<CameraController>();
    controller.cam = &cam.transform();
    controller.followingTarget = &target.transform();
    rig.SetActive(true);
    // The start position and rotation are read only after this first tick.
    engine.Tick(1.0f / 60.0f);
    // The camera backs away from the rig along its own forward, at the config's distance.
    EXPECT_NEAR(controller.StartCamPosition().Magnitude(), 20.0f, 1e-3f);
    EXPECT_NEAR(controller.StartEulerRotation().x, 50.0f, 1e-3f);
    // Ten seconds of frames, enough for the glide to close the 10 units to within 0.001.
    for (int i = 0; i < 600; ++i)
        engine.Tick(1.0f / 60.0f);
    EXPECT_NEAR(rig.transform().Position().x, 10.0f, 1e-3f);

    scene().Destroy(&target);
    // This tick lets the destruction take effect before the position is sampled, so the ten frames
    // after it can be compared exactly.
    engine.Tick(1.0f / 60.0f);
    Vector3 before = rig.transform().Position();
    for (int i = 0; i < 10; ++i)
        engine.Tick(1.0f / 60.0f);
    EXPECT_EQ(rig.transform().Position(), before);
}

// A hit jolts the camera off its glide and it settles back where it was going; with screen
// shake turned off in the settings nothing moves.
TEST_F(CameraFixture, ShakeFadesBackToTheGlideAndHonoursTheSetting) {
    GameObject& rig = scene().CreateObject("Rig");
    rig.SetActive(false);
    GameObject& cam = scene().CreateObject("Camera", &rig.transform());
    auto& controller = rig.AddComponent<CameraController>();
    controller.cam = &cam.transform();
    // The rig follows itself and so has nowhere to go; what moves the camera's local position
    // after settling is the shake alone.
    controller.followingTarget = &rig.transform();
    rig.SetActive(true);
    EXPECT_EQ(scene().Service<CameraController>(), &controller);
    for (int i = 0; i < 120; ++i)
        engine.Tick(1.0f / 60.0f);
    const Vector3 settled = cam.transform().LocalPosition();

    controller.Shake(1.0f);
    controller.Shake(0.2f);  // a smaller one does not weaken it
    EXPECT_FLOAT_EQ(controller.ShakeAmount(), 1.0f);
    // The largest offset over six frames is kept, since a shaking camera may pass close to its
    // settled place on a single frame.
    float moved = 0.0f;
    for (int i = 0; i < 6; ++i) {
        engine.Tick(1.0f / 60.0f);
        moved = std::max(moved, (cam.transform().LocalPosition() - settled).Magnitude());
    }
    EXPECT_GT(moved, 0.3f);
    for (int i = 0; i < 60; ++i)
        engine.Tick(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(controller.ShakeAmount(), 0.0f);
    EXPECT_LT((cam.transform().LocalPosition() - settled).Magnitude(), 1e-4f);

    // Saved while the controller is already running, so the next Shake must honour the stored
    // setting without the controller being rebuilt.
    PlayerSettings settings;
    settings.screenShake = false;
    settings.Save(engine.store());
    controller.Shake(1.0f);
    EXPECT_FLOAT_EQ(controller.ShakeAmount(), 0.0f);
}

TEST_F(CameraFixture, FollowPointLeansTowardTheJoystickAndNotWhileLocked) {
    auto& input = scene().CreateObject("Input").AddComponent<InputSystem>();
    GameObject& target = scene().CreateObject("CameraTarget");
    GameObject& point = scene().CreateObject("FollowPoint", &target.transform());
    auto& lean = target.AddComponent<CameraTarget>();
    lean.followPoint = &point.transform();
    lean.deviation = 3.0f;
    // Full right with a deviation of 3 gives a local x of 1 × 3 = 3. The point is a child of the
    // target, so the lean is measured from it.
    engine.joystick().SetOverride(true, {1.0f, 0.0f});
    for (int i = 0; i < 120; ++i)
        engine.Tick(1.0f / 60.0f);
    EXPECT_NEAR(point.transform().LocalPosition().x, 3.0f, 1e-3f);
    // The stick override stays at full right, so only the lock can bring the point back to 0.
    input.Lock();
    for (int i = 0; i < 120; ++i)
        engine.Tick(1.0f / 60.0f);
    EXPECT_NEAR(point.transform().LocalPosition().x, 0.0f, 1e-3f);
}

}  // namespace
}  // namespace dg
