#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/physics_test_helpers.h"

namespace dg {
namespace {

using testing::BodyKind;
using Bodies = testing::PhysicsFixture;

// A free module: no gravity, drag 1, constraint mask 84 (frozen y position, frozen x and z
// rotation), pushed once.
TEST_F(Bodies, FreeBodyDriftsWithDragAndKeepsItsFrozenAxes) {
    GameObject& go = Sphere("free", {0, 0.25f, 0}, 0.5f, false, BodyKind::Dynamic);
    Rigidbody& body = *go.GetComponent<Rigidbody>();
    body.useGravity = true;  // even with gravity, a frozen y stays put
    body.drag = 1;
    body.angularDrag = 1;
    body.constraints = FreezePositionY | FreezeRotationX | FreezeRotationZ;
    ASSERT_EQ(body.constraints, 84);
    body.mass = 2;
    body.AddForce({4, 3, 0}, ForceMode::Impulse);
    EXPECT_EQ(body.velocity, Vector3(2, 1.5f, 0));  // Δv = impulse / mass
    body.angularVelocity = {1, 1, 1};

    const float dt = scene().time().fixedDeltaTime;
    float v = 2, x = 0;
    for (int i = 0; i < 50; ++i) {
        v = v * (1.0f / (1.0f + dt));
        x += v * dt;
    }
    Step(50);
    EXPECT_NEAR(go.transform().Position().x, x, 1e-4f);
    EXPECT_EQ(go.transform().Position().y, 0.25f);
    EXPECT_NEAR(body.velocity.x, v, 1e-5f);
    EXPECT_EQ(body.angularVelocity.x, 0.0f);
    EXPECT_EQ(body.angularVelocity.z, 0.0f);
    EXPECT_GT(body.angularVelocity.y, 0.0f);
    // Turned about y only.
    EXPECT_NEAR(go.transform().Up().y, 1.0f, 1e-5f);
}

TEST_F(Bodies, ForceModesGravityAndKinematicSwitch) {
    struct Case {
        ForceMode mode;
        Vector3 expectedVelocity;  // mass 2, input (2, 0, 0), one 0.02 s step, no gravity
    };
    const Case cases[] = {
        {ForceMode::Force, {0.02f, 0, 0}},
        {ForceMode::Acceleration, {0.04f, 0, 0}},
        {ForceMode::Impulse, {1, 0, 0}},
        {ForceMode::VelocityChange, {2, 0, 0}},
    };
    for (const Case& c : cases) {
        GameObject& go = Sphere("b", {0, 0, 0}, 0.5f, true, BodyKind::Dynamic);
        Rigidbody& body = *go.GetComponent<Rigidbody>();
        body.mass = 2;
        body.AddForce({2, 0, 0}, c.mode);
        Step();
        EXPECT_NEAR(body.velocity.x, c.expectedVelocity.x, 1e-6f);
        Step();  // forces last one step, impulses stay
        EXPECT_NEAR(body.velocity.x, c.expectedVelocity.x, 1e-6f);
        scene().Destroy(&go);
    }

    GameObject& go = Sphere("shot", {0, 10, 0}, 0.5f, true, BodyKind::Dynamic);
    Rigidbody& shot = *go.GetComponent<Rigidbody>();
    shot.useGravity = true;
    Step();
    EXPECT_NEAR(shot.velocity.y, -9.81f * 0.02f, 1e-5f);
    shot.velocity = {15, 0, 0};
    shot.isKinematic = true;  // paused: not simulated, velocity kept
    Step(3);
    EXPECT_EQ(shot.velocity, Vector3(15, 0, 0));
    EXPECT_NEAR(go.transform().Position().x, 0.0f, 1e-6f);
    shot.isKinematic = false;
    shot.useGravity = false;
    Step();
    EXPECT_NEAR(go.transform().Position().x, 0.3f, 1e-5f);
    // A transform moved by game code is where the next step starts.
    go.transform().SetPosition({-5, 0, 0});
    Step();
    EXPECT_NEAR(go.transform().Position().x, -4.7f, 1e-5f);
    shot.MovePosition({1, 2, 3});
    shot.velocity = Vector3::Zero();
    Step();
    EXPECT_EQ(go.transform().Position(), Vector3(1, 2, 3));
}

}  // namespace
}  // namespace dg
