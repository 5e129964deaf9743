/*
 * Drives crafts through whole engine frames to check steering, camera upkeep, idle bots and team
 * layers. The steering tests build a ControllerWorld, set the input on the engine before each
 * frame and then read the craft's transform. Input must be in place before the frame runs, and a
 * release needs a frame of its own to be noticed. The identity tests use the plain CraftWorld with
 * a ShipIdentitySystem on the core, and read the layers and masks stamped on a module as it joins
 * and leaves.
 */
#include <gtest/gtest.h>

#include "content/layers.h"
#include "craft_fixture.h"
#include "platform/physics/physics_settings.h"
#include "services/camera_config.h"
#include "services/camera_target.h"
#include "services/input_system.h"
#include "ship/bot_controller.h"
#include "ship/player_controller.h"
#include "ship/ship_identity.h"
#include "ship/ship_identity_system.h"

namespace dg {
namespace {

using test::CraftWorld;

// Adds input, a camera and a player-controlled core to the craft world. With forceMoving at 5,
// full deflection covers 5 units in a second, which the expected distances build on.
struct ControllerWorld : CraftWorld {
    ControllerWorld() {
        GameObject& services = scene().CreateObject("Input");
        services.AddComponent<InputSystem>();
        GameObject& cam = scene().CreateObject("CameraConfig");
        // The object is inactive while the component is added, so the distance of 20 is set before
        // the component wakes.
        cam.SetActive(false);
        cam.AddComponent<CameraConfig>().distance = 20.0f;
        cam.SetActive(true);
        // The build stays open until the speed and the camera target are assigned, since lifecycle
        // calls wait for EndBuild. The frame after it runs the starts.
        scene().BeginBuild();
        main = &Craft();
        player = &main->gameObject().AddComponent<PlayerController>();
        player->forceMoving = 5.0f;
        GameObject& target = scene().CreateObject("CameraTarget", &main->transform());
        player->cameraTarget = &target.AddComponent<CameraTarget>();
        scene().EndBuild();
        Frame();
    }
    // Holds the pointer down and the stick at `stick` for `frames` frames.
    void Steer(Vector2 stick, int frames) {
        engine.joystick().SetOverride(true, stick);
        for (int i = 0; i < frames; ++i) {
            engine.input().SetPointer(true, {500, 500});
            Frame();
        }
    }
    void Release() {
        engine.joystick().SetOverride(false);
        engine.input().SetPointer(false, {500, 500});
        Frame();
    }
    MainModule* main = nullptr;
    PlayerController* player = nullptr;
};

TEST(PlayerSteering, FullAndHalfDeflectionOverOneSecond) {
    struct Case {
        Vector2 stick;
        float multiplier;
        float expectedX;
    };
    // Distance is 5 x deflection x multiplier x 60 frames of 1/60 s: a half stick gives 2.5, and a
    // multiplier of 1.5 gives 7.5. The tolerance absorbs the rounding of 60 small steps.
    for (Case c :
         {Case{{1, 0}, 1.0f, 5.0f}, Case{{0.5f, 0}, 1.0f, 2.5f}, Case{{1, 0}, 1.5f, 7.5f}}) {
        ControllerWorld w;
        w.player->SetVelocityMultiplier(c.multiplier);
        const float start = w.main->transform().Position().x;
        w.Steer(c.stick, 60);
        EXPECT_NEAR(w.main->transform().Position().x - start, c.expectedX, 1e-3f)
            << "stick " << c.stick.x << " multiplier " << c.multiplier;
    }
}

// On a desktop nothing is held: a key or a gamepad stick off centre steers by itself, at the
// joystick's speed, and letting go settles the craft like a released finger.
TEST(PlayerSteering, KeysAndTheStickSteerWithoutAPointer) {
    for (const bool useStick : {false, true}) {
        ControllerWorld w;
        // Raised off the plane so that settling shows: a single frame after letting go must bring
        // y from 0.7 back to 0.
        w.main->transform().SetPosition({0, 0.7f, 0});
        for (int i = 0; i < 60; ++i) {
            if (useStick) {
                w.engine.input().SetStick({0.5f, 0});
            } else {
                w.engine.input().SetKey(Key::D, true);
            }
            w.Frame();
        }
        EXPECT_NEAR(w.main->transform().Position().x, useStick ? 2.5f : 5.0f, 1e-3f) << useStick;
        // Both inputs are cleared whichever one was used, as either would keep steering the craft.
        w.engine.input().SetKey(Key::D, false);
        w.engine.input().SetStick({});
        w.Frame();
        const Vector3 stopped = w.main->transform().Position();
        EXPECT_FLOAT_EQ(stopped.y, 0.0f) << useStick;
        w.Frames(10);
        EXPECT_EQ(w.main->transform().Position(), stopped) << useStick;
    }
}

TEST(PlayerSteering, PauseStopsTheCraftButReleaseStillSettlesIt) {
    ControllerWorld w;
    w.main->transform().SetPosition({0, 0.7f, 0});
    GameConfig::SetPause(w.engine, true);
    // Unpaused, 30 frames at full stick would cover 2.5 units, so an x of 0 shows that the pause
    // holds the craft.
    w.Steer({1, 0}, 30);
    EXPECT_FLOAT_EQ(w.main->transform().Position().x, 0.0f);
    w.Release();
    EXPECT_FLOAT_EQ(w.main->transform().Position().y, 0.0f);
    GameConfig::SetPause(w.engine, false);
    // No momentum: letting go stops it at once.
    w.Steer({0, 1}, 10);
    w.Release();
    const Vector3 stopped = w.main->transform().Position();
    w.Frames(10);
    EXPECT_EQ(w.main->transform().Position(), stopped);
}

TEST(PlayerSteering, EveryModuleChangeRecentresTheCameraTargetAndDistance) {
    ControllerWorld w;
    auto& module = w.Module({20, 0, 0});
    w.main->ConnectModule(module, nullptr);
    w.Frames(120);  // glide in
    // The core is not counted here, unlike in the craft's own Modules() list.
    EXPECT_EQ(w.player->ModulesCount(), 1);
    const Vector3 middle = w.player->cameraTarget->transform().LocalPosition();
    // The module settles 2 units from the core, so the middle lies 1 unit out. Summing both axes
    // accepts whichever side it was attached to.
    EXPECT_NEAR(std::abs(middle.x) + std::abs(middle.z), 1.0f, 1e-4f);  // half a cell
    // The configured 20 grows by a factor of 2/45, to about 20.889.
    EXPECT_NEAR(w.scene().Service<CameraConfig>()->LastDistance(), 20.0f * (2.0f / 45.0f + 1.0f),
                1e-3f);
}

TEST(BotCrafts, StayWherePlaced) {
    CraftWorld w;
    MainModule& bot = w.Craft({10, 0, 10}, "Bot");
    bot.gameObject().AddComponent<BotController>();
    // The same held pointer and deflected stick that move a player's craft; the exact comparison
    // below allows no drift at all.
    w.engine.joystick().SetOverride(true, {1, 1});
    w.engine.input().SetPointer(true, {1, 1});
    w.Frames(60);
    EXPECT_EQ(bot.transform().Position(), (Vector3{10, 0, 10}));
}

struct TeamCase {
    CombatTeam team;
    int ownLayer;
    int enemyLayer;
};

// A craft without a team still gets an enemy mask, that of TEAM_A. The stamp is read right after
// ConnectModule with no frame between, so it must happen within the call.
TEST(ShipIdentity, TeamsStampLayersAndMasksOnConnectedModules) {
    for (TeamCase c : {TeamCase{CombatTeam::TeamA, GameLayers::TEAM_A, GameLayers::TEAM_B},
                       TeamCase{CombatTeam::TeamB, GameLayers::TEAM_B, GameLayers::TEAM_A},
                       TeamCase{CombatTeam::None, GameLayers::TEAM_NONE, GameLayers::TEAM_A}}) {
        CraftWorld w;
        // Has to come before the craft starts, because the no-team mask is derived from layer
        // names.
        GameLayers::Apply(w.engine.physicsSettings());
        w.scene().BeginBuild();
        MainModule& main = w.Craft();
        auto& identity = main.gameObject().AddComponent<ShipIdentitySystem>();
        identity.combatTeam = c.team;
        identity.teamNoneLayer = GameLayers::TEAM_NONE;
        identity.teamALayer = GameLayers::TEAM_A;
        identity.teamBLayer = GameLayers::TEAM_B;
        w.scene().EndBuild();
        w.Frame();
        EXPECT_EQ(main.gameObject().Layer(), c.ownLayer);
        auto& module = w.Module({4, 0, 0});
        main.ConnectModule(module, nullptr);
        // Held by reference, so the checks after the disconnect read the same object again and see
        // it restamped.
        ShipIdentity& id = *module.identity;
        EXPECT_EQ(id.team, c.team);
        EXPECT_EQ(id.teamMask, LayerMask::MaskOf(c.ownLayer));
        EXPECT_EQ(id.teamEnemyMask, LayerMask::MaskOf(c.enemyLayer));
        EXPECT_EQ(module.gameObject().Layer(), c.ownLayer);

        // Losing the craft's core releases the module onto the no-team layer.
        identity.DisconnectModule(&module);
        EXPECT_EQ(id.team, CombatTeam::None);
        EXPECT_EQ(id.teamMask, LayerMask::MaskOf(GameLayers::TEAM_NONE));
        EXPECT_EQ(module.gameObject().Layer(), GameLayers::TEAM_NONE);
    }
}

TEST(ShipIdentity, NoneMaskComesFromTheLayersNameAndIsEmptyForAnUnnamedLayer) {
    CraftWorld w;  // no layer names set
    w.scene().BeginBuild();
    MainModule& main = w.Craft();
    auto& identity = main.gameObject().AddComponent<ShipIdentitySystem>();
    // A valid layer index is not enough: without a name the mask is 0, not the bit of layer 20.
    identity.teamNoneLayer = 20;
    w.scene().EndBuild();
    w.Frame();
    EXPECT_EQ(identity.TeamNoneMask(), 0);
}

}  // namespace
}  // namespace dg
