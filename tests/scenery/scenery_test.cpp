/*
 * Tests the scenery around the craft and the pieces that answer a finger: background packs, water
 * tiles, the planet, lightning, a draggable object and the demonstration hand. Each test builds
 * its objects in a bare enemy scene, calls FlushStarts where a component sets itself up at start,
 * then drives frames, ticks or pointer input and reads the resulting positions, colours or flags.
 * Stored values carry much of the control: the background reads the chapter level from the store
 * and the lightning reads the player's settings, so tests write these before the object looks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "../enemies/enemy_scene.h"
#include "content/layers.h"
#include "content/scenery_prefabs.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/animator.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/store/settings_store.h"
#include "scenery/bg_changer.h"
#include "scenery/finger_taker.h"
#include "scenery/hand_creative.h"
#include "scenery/lightning_effect.h"
#include "scenery/planet_controller.h"
#include "scenery/water_move_system.h"
#include "scenery/water_part.h"
#include "services/camera_config.h"
#include "services/player_settings.h"
#include "stage/chapter_level_saver.h"

namespace dg {
namespace {

struct Scenery : test::EnemyScene {
    Scenery() {
        GameObject& eye = scene().CreateObject("MainCamera");
        camera = &eye.AddComponent<Camera>();
    }

    // A changer with `count` packs, pack i coloured (i / 10, 0, 0), after `stored` levels.
    BGChanger& Changer(int count, std::optional<int> stored) {
        // Written before the changer exists, as it picks its pack from the store when it starts.
        // Without a value the key is left untouched, which is the case of a first run.
        if (stored) engine.store().SetInt(BGChanger::CURRENT_LEVEL_KEY, *stored);
        return Make<BGChanger>("Background", [&](BGChanger& c) {
            for (int i = 0; i < count; ++i) {
                GameObject& set = scene().CreateObject("Set");
                // Sets are created hidden, so any set found active was switched on by the changer.
                set.SetActive(false);
                sets.push_back(&set);
                // The red channel identifies the pack: pack 3 gives 0.3, so a camera colour can be
                // traced back to its index.
                c.pack.push_back({{static_cast<float>(i) / 10.0f, 0, 0, 1}, Ref<GameObject>(&set)});
            }
        });
    }
    int Shown() const {
        // Stays -1 when no set is active, which callers must treat as a failure, not as an index.
        int shown = -1;
        for (size_t i = 0; i < sets.size(); ++i) {
            if (sets[i]->ActiveSelf()) {
                EXPECT_EQ(shown, -1) << "two sets shown";
                shown = static_cast<int>(i);
            }
        }
        return shown;
    }

    Camera* camera = nullptr;
    std::vector<GameObject*> sets;
};

TEST_F(Scenery, BackgroundFollowsTheStoredLevel) {
    struct Case {
        std::optional<int> stored;
        int packs;
        int expected;  // -1: any of the packs
    };
    const Case cases[] = {
        {std::nullopt, 6, 0}, {0, 6, 0},  {3, 6, 3},  {4, 6, 4},
        {5, 6, -1},           {7, 6, -1}, {-2, 6, 0},  // a hand-edited store
        {3, 2, -1},  // fewer packs than levels: never past the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.stored ? *c.stored : -99) << " of " << c.packs);
        // The store outlives a round, so the previous level is removed. Otherwise the case without
        // a stored value would read the one before it.
        engine.store().DeleteAll();
        // The pointers refer to sets destroyed at the end of the previous round and must go before
        // Shown() reads the list again.
        sets.clear();
        BGChanger& changer = Changer(c.packs, c.stored);
        scene().FlushStarts();
        const int shown = Shown();
        ASSERT_GE(shown, 0);
        ASSERT_LT(shown, c.packs);
        if (c.expected >= 0) {
            EXPECT_EQ(shown, c.expected);
        }
        EXPECT_EQ(changer.Current(), shown);
        EXPECT_FLOAT_EQ(camera->backgroundColor.r, static_cast<float>(shown) / 10.0f);
        EXPECT_FLOAT_EQ(camera->fogColor.r, static_cast<float>(shown) / 10.0f);
        scene().Destroy(&changer.gameObject());
        for (GameObject* set : sets)
            scene().Destroy(set);
        // Lets the destruction finish before the next round builds a new changer.
        Frames(1);
    }
}

TEST_F(Scenery, LevelsAboveTheAuthoredOnesPickAmongAllPacks) {
    engine.store().SetInt(BGChanger::CURRENT_LEVEL_KEY, 7);
    BGChanger& changer = Changer(6, 7);
    scene().FlushStarts();
    std::vector<int> seen(6, 0);
    // With an even draw among six packs each comes up about 50 times in 300, so a pack that is
    // still unseen points to a range that leaves it out.
    for (int i = 0; i < 300; ++i)
        ++seen[static_cast<size_t>(changer.PackFor(7))];
    for (int n : seen)
        EXPECT_GT(n, 0);
}

TEST_F(Scenery, ANewChapterLevelIsStoredAndChangesTheBackground) {
    BGChanger& changer = Changer(6, 1);
    WaveManager& waves = Make<WaveManager>("Waves", [](WaveManager&) {});
    Make<ChapterLevelSaver>("Levels", [&](ChapterLevelSaver& s) {
        s.waveManager = &waves;
        s.background = &changer;
    });
    scene().FlushStarts();
    ASSERT_EQ(Shown(), 1);
    ChapterConfig chapter;
    // The event is raised directly, without playing any waves. The saver then writes level 2 and
    // has the changer show pack 2, whose red value is 0.2.
    waves.OnChapterEnd.Invoke(chapter);
    EXPECT_EQ(engine.store().GetInt(BGChanger::CURRENT_LEVEL_KEY), 2);
    EXPECT_EQ(Shown(), 2);  // and the first set is hidden again
    EXPECT_FLOAT_EQ(camera->fogColor.r, 0.2f);
}

// Covered: some tile lies under the point.
bool Covered(const std::vector<Transform*>& tiles, Vector3 p, float delta) {
    // Tiles are squares around their centre, so a 60-unit tile reaches 30 each way. Height is
    // ignored, and the slack of 0.01 keeps rounding on a seam from counting as a gap.
    for (const Transform* t : tiles) {
        const Vector3 c = t->Position();
        if (std::fabs(p.x - c.x) <= delta * 0.5f + 0.01f &&
            std::fabs(p.z - c.z) <= delta * 0.5f + 0.01f)
            return true;
    }
    return false;
}

TEST_F(Scenery, WaterKeepsTheCraftCoveredOnALongStraightRun) {
    SceneryData data;
    data.waterTile = 60.0f;
    GameObject& ship = craft->gameObject();
    GameObject& water = AddWater(scene(), data, ship);
    scene().FlushStarts();
    std::vector<Transform*> tiles;
    for (Transform* t : water.transform().Children())
        tiles.push_back(t);
    ASSERT_EQ(tiles.size(), 9u);

    struct Run {
        Vector3 direction;
        float distance;
    };
    // 10 km ahead, then back at a slant, at 2 units a step (faster than any craft sails).
    for (const Run& run : {Run{{0, 0, 1}, 10000.0f}, Run{Vector3{-0.6f, 0, -0.8f}, 4000.0f}}) {
        const Vector3 start = ship.transform().Position();
        const int steps = static_cast<int>(run.distance / 2.0f);
        for (int i = 1; i <= steps; ++i) {
            // Worked out from the start each time and not added up step by step, so rounding
            // errors do not gather over thousands of steps.
            ship.transform().SetPosition(start + run.direction * (2.0f * static_cast<float>(i)));
            // One fixed step after each move, so the water gets a chance to follow before the
            // craft moves again.
            engine.Tick(scene().time().fixedDeltaTime);
            // Checks every 100 units and at the end. That is further than one 60-unit tile, so
            // tiles must have been laid anew between two checks.
            if (i % 50 != 0 && i != steps) continue;
            const Vector3 at = ship.transform().Position();
            // The craft and the whole view around it (a tile's width every way) have water.
            for (float dx : {-60.0f, 0.0f, 60.0f}) {
                for (float dz : {-60.0f, 0.0f, 60.0f}) {
                    ASSERT_TRUE(Covered(tiles, at + Vector3{dx * 0.5f, 0, dz * 0.5f}, 60.0f))
                        << "a gap at " << at.x << ", " << at.z;
                }
            }
        }
    }
    for (const Transform* t : tiles)
        EXPECT_FLOAT_EQ(t->Position().y, WaterPart::WATER_HEIGHT);
}

TEST_F(Scenery, OnASeamTheTileWithMoreNeighboursListedLaysTheWater) {
    // Two tiles side by side, the craft right on the seam between them.
    auto tile = [&](Vector3 at) {
        GameObject& go = scene().CreateObject("Tile");
        go.transform().SetPosition(at);
        GameObject& trigger = scene().CreateObject("Trigger", &go.transform());
        trigger.SetLayer(GameLayers::WATER);
        auto& box = trigger.AddComponent<BoxCollider>();
        box.isTrigger = true;
        box.size = {10, 2, 10};
        return &trigger.AddComponent<WaterPart>();
    };
    WaterPart* few = tile({0, -1.6f, 0});
    WaterPart* many = tile({10, -1.6f, 0});
    Transform& moved = scene().CreateObject("Moved").transform();
    few->delta = many->delta = 10.0f;
    // `parts` and `sides` run in parallel: parts[i] is the tile to move and sides[i] the direction
    // in which to lay it, one `delta` from the owner's centre.
    few->parts = {&moved};
    few->sides = {{0, 0, 1}};
    // A side may have no tile to move. The null entry still counts toward the number of
    // neighbours, and laying the water must pass over it.
    many->parts = {&moved, nullptr};
    many->sides = {{0, 0, -1}, {1, 0, 0}};
    // Tiles 10 wide at x = 0 and x = 10 meet at x = 5, so the craft touches both triggers and the
    // two compete for the same moved tile.
    craft->SetPosition({5, 0, 0});
    auto& mover = craft->gameObject().AddComponent<WaterMoveSystem>();
    mover.mask = 1 << GameLayers::WATER;
    engine.Tick(scene().time().fixedDeltaTime);
    // The winner's centre (10, -1.6, 0) plus its side (0, 0, -1) times 10. Had the other tile won,
    // the result would be (0, -1.6, 10).
    EXPECT_EQ(moved.Position(), (Vector3{10, -1.6f, -10}));
    EXPECT_TRUE(mover.WaterParts().empty());  // the list lives for one frame
}

TEST_F(Scenery, PlanetStaysUnderTheCraftAndRollsWithIt) {
    PlanetController& planet = Make<PlanetController>("Planet", [&](PlanetController& p) {
        p.transform().SetPosition({0, -50, 0});
        p.speed = 2.0f;
        p.mat = MakeMaterial(Color::White());
        p.rollspeed = 0.7f;
    });
    planet.target = craft;
    scene().FlushStarts();
    planet.target = craft;  // no PlayerController in this scene
    craft->SetPosition({3, 0, 5});
    Frames(2);
    EXPECT_EQ(planet.transform().Position(), (Vector3{3, -50, 5}));
    // Speed 2 turns the craft's place (3, 0, 5) into angles: -5 * 2 = -10 about x and 3 * 2 = 6
    // about z. The planet follows in x and z but keeps its own height of -50.
    const Quaternion expected = Quaternion::Euler(-10.0f, 0.0f, 6.0f);
    EXPECT_NEAR(Quaternion::Angle(planet.transform().Rotation(), expected), 0.0f, 0.01f);
    EXPECT_GT(planet.mat->mainTextureOffset.x, 0.0f);
    // The texture offset scrolls as the planet rolls but stays within one texture width.
    EXPECT_LE(planet.mat->mainTextureOffset.x, 1.0f);
}

TEST_F(Scenery, LightningFlickersInQuarterTurnsUnlessFlashesAreOff) {
    for (const bool flashes : {true, false}) {
        SCOPED_TRACE(flashes);
        PlayerSettings settings;
        settings.flashes = flashes;
        // Saved before the bolt is made, so that it finds the setting when it starts.
        settings.Save(engine.store());
        LightningEffect& bolt = Make<LightningEffect>("Bolt", [](LightningEffect&) {});
        scene().FlushStarts();
        int turns = 0;
        Quaternion last = bolt.transform().Rotation();
        for (int i = 0; i < 120; ++i) {
            Frames(1);
            const Vector3 e = bolt.transform().EulerAngles();
            // The added 0.01 absorbs rounding: an angle of 89.995 becomes 90.005 and leaves 0.005,
            // where without it the remainder would be close to 90.
            const float quarter = std::fmod(e.z + 0.01f, 90.0f);
            EXPECT_LT(quarter, 0.1f) << e.z;
            // Counts changes of more than one degree, so rounding noise is not taken for a turn.
            if (Quaternion::Angle(last, bolt.transform().Rotation()) > 1.0f) ++turns;
            last = bolt.transform().Rotation();
        }
        if (flashes) {
            EXPECT_GT(turns, 5);
        } else {
            EXPECT_EQ(turns, 0);
            EXPECT_FALSE(bolt.Flashes());
        }
        scene().Destroy(&bolt.gameObject());
        Frames(1);
    }
}

TEST_F(Scenery, LightningStopsWhenFlashesAreSwitchedOffMidRun) {
    LightningEffect& bolt = Make<LightningEffect>("Bolt", [](LightningEffect&) {});
    scene().FlushStarts();
    Frames(30);
    ASSERT_TRUE(bolt.Flashes());
    PlayerSettings settings;
    settings.flashes = false;
    // Nothing tells the bolt about the change. It has to notice it in the store by itself, which
    // is why the frames below give it time for one more flicker.
    settings.Save(engine.store());
    Frames(30);  // the next flicker is at most 0.3 s away
    // Taken after that wait, since a turn already due when the setting changed is still allowed.
    const Quaternion still = bolt.transform().Rotation();
    Frames(120);
    EXPECT_FALSE(bolt.Flashes());
    EXPECT_LT(Quaternion::Angle(still, bolt.transform().Rotation()), 0.01f);
}

TEST_F(Scenery, FingerTakerDragsItsObjectOverTheWaterOnlyWhenPressedOnIt) {
    // Looking straight down from 30 units, the camera configuration's distance.
    camera->transform().SetPosition({0, 30, 0});
    camera->transform().SetRotation(Quaternion::Euler(90, 0, 0));
    // The drag takes its depth from this distance. It equals the camera's height, so the dragged
    // object stays on the plane y = 0.
    Make<CameraConfig>("Rig", [](CameraConfig& c) { c.distance = 30.0f; });
    int drags = 0, releases = 0;
    FingerTaker& buoy = Make<FingerTaker>("Buoy", [&](FingerTaker& f) {
        f.gameObject().SetLayer(GameLayers::WATER);
        f.gameObject().AddComponent<SphereCollider>().radius = 1.5f;
        f.mask = 1 << GameLayers::WATER;
        f.OnMouseD.Add([&] { ++drags; });
        f.OnMouseU.Add([&] { ++releases; });
    });
    scene().FlushStarts();
    Input& input = engine.input();
    // The middle of a 1080 by 1920 screen, which lies over the buoy at the origin.
    const Vector2 centre{540, 960};

    input.SetPointer(true, centre + Vector2{300, 0});  // beside it: nothing
    Frames(1);
    input.SetPointer(false, centre + Vector2{300, 0});
    Frames(1);
    EXPECT_EQ(drags, 0);
    EXPECT_EQ(buoy.transform().Position(), Vector3::Zero());

    // Pressed on the buoy itself. The press frame and the move frame each report a drag, hence at
    // least two.
    input.SetPointer(true, centre);
    Frames(1);
    input.MovePointer(centre + Vector2{0, 200});
    Frames(1);
    EXPECT_TRUE(buoy.Dragging());
    EXPECT_GE(drags, 2);
    // The same screen point the finger moved to, 960 + 200 = 1160, at a depth of 30.
    const Vector3 under = camera->ScreenToWorldPoint({540, 1160, 30.0f});
    EXPECT_NEAR((buoy.transform().Position() - under).Magnitude(), 0.0f, 0.01f);
    EXPECT_GT(buoy.transform().Position().z, 1.0f);  // up the screen is ahead
    input.SetPointer(false, centre + Vector2{0, 200});
    Frames(1);
    EXPECT_FALSE(buoy.Dragging());
    EXPECT_EQ(releases, 1);
}

TEST_F(Scenery, HandShowsThePressAndDragUntilThePlayerTouches) {
    GameObject& press = scene().CreateObject("Press");
    HandCreative& hand = Make<HandCreative>("Hand", [&](HandCreative& h) {
        h.animator = &h.gameObject().AddComponent<Animator>();
        h.pressMark = &press;
    });
    // The demo: the hand presses near demoFrom and drags toward demoTo.
    bool pressed = false;
    float lowestX = 1e9f, highestX = -1e9f;
    // One full demo period, frame by frame, so both ends of the drag are passed. The lowest and
    // highest x are gathered on the way because the timing inside the period is not assumed.
    for (int i = 0; i < static_cast<int>(HandCreative::DEMO_PERIOD / FRAME); ++i) {
        Frames(1);
        ASSERT_TRUE(hand.ShowingDemo());
        pressed = pressed || hand.Pressing();
        lowestX = std::min(lowestX, hand.transform().Position().x);
        highestX = std::max(highestX, hand.transform().Position().x);
    }
    EXPECT_TRUE(pressed);
    // demoFrom and demoTo are fractions of the screen, hence the 1080. The 5 pixels allow for
    // frames that do not land exactly on the ends.
    EXPECT_NEAR(lowestX, hand.demoFrom.x * 1080.0f, 5.0f);
    EXPECT_NEAR(highestX, hand.demoTo.x * 1080.0f, 5.0f);

    // The player's own finger: the hand sits on it and presses with it.
    engine.input().SetPointer(true, {300, 700});
    Frames(1);
    EXPECT_FALSE(hand.ShowingDemo());
    EXPECT_TRUE(hand.Pressing());
    EXPECT_TRUE(press.ActiveSelf());
    EXPECT_EQ(hand.transform().Position(), (Vector3{300, 700, 0}));
    // Released at another place than the press. From here on the pressing state and the mark must
    // both be off, as the two are meant to change together.
    engine.input().SetPointer(false, {320, 720});
    Frames(1);
    EXPECT_FALSE(hand.Pressing());
    EXPECT_FALSE(press.ActiveSelf());
    EXPECT_TRUE(hand.animator->LastTriggerTime() >= 0.0);
}

}  // namespace
}  // namespace dg
