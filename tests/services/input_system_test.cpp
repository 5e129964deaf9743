/*
 * Feeds fixed stick values to an InputSystem and checks the direction and heading it makes of
 * them, then the lock and the takeover by a newer system. The fixture hands its system a private
 * stick, so readings change through Hold alone, without an engine tick.
 */
#include "services/input_system.h"

#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"

namespace dg {
namespace {

struct InputSystemTest : ::testing::Test {
    InputSystemTest() {
        engine.RegisterScene("Input", nullptr);
        engine.LoadScene("Input");
        input = &engine.ActiveScene()->CreateObject("Input").AddComponent<InputSystem>();
        input->joystick = &stick;
    }
    // The engine does not update this private stick, so Update is called by hand with an empty
    // Input to bring the override into effect.
    void Hold(float h, float v) {
        stick.SetOverride(true, {h, v});
        stick.Update(Input{});
    }
    Engine engine;
    FloatingJoystick stick;
    InputSystem* input = nullptr;
};

TEST_F(InputSystemTest, DirectionAndHeadingOnTheCallersAxes) {
    struct Case {
        float h, v;
        Vector3 direction;
        float heading;
    };
    for (const Case c :
         {Case{0.5f, 0, {0.5f, 0, 0}, 90}, Case{0, 0, {0, 0, 0}, 0}, Case{0, 1, {0, 0, 1}, 0},
          Case{-1, 0, {-1, 0, 0}, -90}, Case{0, -1, {0, 0, -1}, 180}, Case{1, 1, {1, 0, 1}, 45}}) {
        // Direction is h × right + v × forward, not normalised: (1, 1) gives {1, 0, 1}. Heading is
        // the angle from forward toward right, whatever the stick's strength, so (0.5, 0) is 90
        // and (1, 1) is 45. A centred stick gives 0, the same as straight ahead.
        Hold(c.h, c.v);
        EXPECT_EQ(input->GetDirection({1, 0, 0}, {0, 0, 1}), c.direction) << c.h << "," << c.v;
        EXPECT_NEAR(input->GetRotation({0, 1, 0}).y, c.heading, 1e-3f) << c.h << "," << c.v;
    }
}

TEST_F(InputSystemTest, LockedInputReadsZeroWhateverTheStickShows) {
    Hold(1, -0.5f);
    input->Lock();
    EXPECT_EQ(input->GetDirection({1, 0, 0}, {0, 0, 1}), Vector3::Zero());
    EXPECT_EQ(input->GetRotation({0, 1, 0}), Vector3::Zero());
    input->Unlock();
    // The held value returns without another Hold, so locking masks the stick and does not reset
    // it.
    EXPECT_EQ(input->GetDirection({1, 0, 0}, {0, 0, 1}), Vector3(1, 0, -0.5f));
}

TEST_F(InputSystemTest, ANewSystemReplacesTheRegisteredOneAndDefaultsToTheEngineStick) {
    InputSystem& second = engine.ActiveScene()->CreateObject("Input2").AddComponent<InputSystem>();
    EXPECT_EQ(engine.ActiveScene()->Service<InputSystem>(), &second);
    EXPECT_EQ(second.joystick, &engine.joystick());
    engine.Tick(0.01f);
    EXPECT_EQ(engine.ActiveScene()->FindObjectsOfType<InputSystem>().size(), 1u);
}

}  // namespace
}  // namespace dg
