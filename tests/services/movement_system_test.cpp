/*
 * Runs MovementSystem at a steady 60 frames per second and checks how motions step, arrive,
 * replace each other and end. Starting a position motion takes its first step inside the call, and
 * later steps come from engine ticks. Positions and rotations are listed apart, so one transform
 * can have both at once, while a second position motion on it replaces the first. Arrival runs the
 * callback; being killed, replaced or destroyed does not.
 */
#include "services/movement_system.h"

#include <gtest/gtest.h>

#include "platform/scene/engine.h"
#include "platform/scene/scene.h"

namespace dg {
namespace {

// At speed 10 this frame makes Δt × speed 1/6, the figure behind the Lerp expectations.
constexpr float FRAME = 1.0f / 60.0f;

struct MovementSystemTest : ::testing::Test {
    MovementSystemTest() {
        engine.RegisterScene("Motion", nullptr);
        engine.LoadScene("Motion");
        system = &scene().CreateObject("Movement").AddComponent<MovementSystem>();
        // One frame passes before any motion starts, because the step taken inside a start call
        // already counts on a frame time of 1/60 s.
        engine.Tick(FRAME);
    }
    Scene& scene() { return *engine.ActiveScene(); }
    Transform& Thing(Vector3 at = {}) {
        Transform& t = scene().CreateObject("thing").transform();
        t.SetPosition(at);
        return t;
    }
    // Ticks until done() holds and returns the frames used, 0 if it held already. Reaching the
    // limit is not reported as a failure, so callers check the outcome themselves.
    int Run(std::function<bool()> done, int limit = 1000) {
        int frames = 0;
        while (!done() && frames < limit) {
            engine.Tick(FRAME);
            ++frames;
        }
        return frames;
    }
    Engine engine;
    MovementSystem* system = nullptr;
};

TEST_F(MovementSystemTest, LerpCoversASixthPerFrameAndSnapsWithinASixthOfAUnit) {
    Transform& t = Thing();
    bool arrived = false;
    system->MoveToLocal(
        t, {10, 0, 0}, system->Lerp(), 10, [&] { arrived = true; }, 0);
    // First step inside the call: 1/6 of the way.
    EXPECT_NEAR(t.LocalPosition().x, 10.0f / 6.0f, 1e-4f);
    float last = t.LocalPosition().x;
    // Each blend leaves 5/6 of the gap: 10, 8.33, 6.94 and so on. After 23 blends about 0.15
    // remains, less than 1/6, so the next step lands exactly on the target.
    while (!arrived) {
        engine.Tick(FRAME);
        const float now = t.LocalPosition().x;
        if (!arrived) {
            // Stepped only while more than Δt × speed remained.
            EXPECT_NEAR((now - last) / (10.0f - last), 1.0f / 6.0f, 1e-3f);
            EXPECT_GT(10.0f - last, 10.0f / 60.0f);
        } else {
            EXPECT_LE(10.0f - last, 10.0f / 60.0f + 1e-5f);  // snapped from within reach
        }
        last = now;
    }
    EXPECT_EQ(t.LocalPosition(), Vector3(10, 0, 0));
    EXPECT_EQ(system->GetPositionTaskByTransform(t), nullptr);
}

TEST_F(MovementSystemTest, TowardsNeverOvershoots) {
    const MovementSystem::IMoving& towards = *system->Towards();
    engine.Tick(FRAME);
    // Speed 60 allows 60 / 60 = 1 unit per step. A target 0.1 away is reached exactly instead of
    // being passed.
    EXPECT_EQ(towards.GetPosition({0, 0, 0}, {0.1f, 0, 0}, 60), Vector3(0.1f, 0, 0));
    // The target is 5 units away, so a step of 1 covers a fifth of it: x = 3 / 5 = 0.6.
    EXPECT_NEAR(towards.GetPosition({0, 0, 0}, {3, 0, 4}, 60).x, 0.6f, 1e-5f);
    // The shifted form is the constant-speed step in both rules.
    EXPECT_EQ(system->Lerp()->GetPosition({0, 0, 0}, {3, 0, 4}, 60, {9, 9, 9}),
              towards.GetPosition({0, 0, 0}, {3, 0, 4}, 60));
}

TEST_F(MovementSystemTest, ASecondMotionCancelsTheFirstSilently) {
    Transform& t = Thing();
    std::vector<int> calls;
    system->MoveToLocal(
        t, {5, 0, 0}, system->Lerp(), 10, [&] { calls.push_back(1); }, 0);
    // Starts from where the first motion's opening step left the transform, x = 5/6, and not from
    // the origin.
    system->MoveToLocal(
        t, {0, 0, 5}, system->Towards(), 10, [&] { calls.push_back(2); }, 0);
    EXPECT_EQ(system->PositionTasks().size(), 1u);
    Run([&] { return !calls.empty(); });
    // An extra frame gives a late callback from the replaced motion the chance to show up in
    // calls.
    engine.Tick(FRAME);
    EXPECT_EQ(calls, (std::vector<int>{2}));
    EXPECT_EQ(t.LocalPosition(), Vector3(0, 0, 5));
}

TEST_F(MovementSystemTest, PositionAndRotationRunSideBySideAndTheTurnTakes46Frames) {
    Transform& t = Thing();
    bool moved = false;
    int turnedAt = -1, frame = 0;
    system->MoveToLocal(
        t, {1, 0, 0}, system->Lerp(), 10, [&] { moved = true; }, 0);
    // The transform already has this rotation, yet the turn runs its full number of steps; a
    // position motion that is already there finishes inside the call.
    system->RotateToLocal(t, {0, 0, 0}, 10, [&] { turnedAt = frame; });
    EXPECT_EQ(system->PositionTasks().size(), 1u);
    EXPECT_EQ(system->RotationTasks().size(), 1u);
    while (turnedAt < 0 && frame < 200) {
        // Counted before the tick so that the callback records the number of the tick it runs in.
        // The 200 limit ends the loop if the turn never arrives, leaving turnedAt at -1.
        ++frame;
        engine.Tick(FRAME);
    }
    EXPECT_TRUE(moved);
    // 46 blending steps: the first inside the call, 45 more, then the arrival step.
    EXPECT_EQ(turnedAt, 46);
    EXPECT_EQ(t.LocalRotation(), Quaternion::Identity());
}

TEST_F(MovementSystemTest, RotationBlendsTowardTheTarget) {
    Transform& t = Thing();
    bool done = false;
    system->RotateToLocal(t, {0, 90, 0}, 10, [&] { done = true; });
    Run([&] { return done; });
    EXPECT_TRUE(done);
    // Compared by angle because a quaternion and its negative are the same rotation, which a
    // component check would miss.
    EXPECT_NEAR(Quaternion::Angle(t.LocalRotation(), Quaternion::Euler(0, 90, 0)), 0.0f, 1e-3f);
}

TEST_F(MovementSystemTest, WorldMotionFollowsAMovingTarget) {
    Transform& t = Thing();
    Transform& target = Thing({10, 0, 0});
    bool arrived = false;
    system->MoveToWorld(
        t, target, system->Towards(), 30, [&] { arrived = true; }, 0);
    // The opening step has already gone 0.5 toward the old place. Arriving at z = 5 shows that the
    // target is read again as the motion runs.
    target.SetPosition({10, 0, 5});
    Run([&] { return arrived; });
    EXPECT_EQ(t.Position(), Vector3(10, 0, 5));
}

TEST_F(MovementSystemTest, AMotionAlreadyThereCallsBackInsideTheCallAndStaysListedUntilKilled) {
    Transform& t = Thing({2, 0, 0});
    int calls = 0;
    system->MoveToWorld(
        t, Vector3(2, 0, 0), system->Lerp(), 10, [&] { ++calls; }, 0);
    // The callback may run before MoveToWorld returns, so whatever it uses must be ready before
    // the call.
    EXPECT_EQ(calls, 1);
    EXPECT_NE(system->GetPositionTaskByTransform(t), nullptr);
    system->KillPositionTask(t);
    EXPECT_EQ(system->GetPositionTaskByTransform(t), nullptr);
}

TEST_F(MovementSystemTest, AFinishedTaskIsReusedOnlyOnceNothingElseHoldsIt) {
    Transform& a = Thing();
    Transform& b = Thing();
    Transform& c = Thing();
    int arrivals = 0;
    system->MoveToLocal(
        a, {1, 0, 0}, system->Lerp(), 10, [&] { ++arrivals; }, 0);
    // Kept only to compare addresses. The shared pointer below keeps the task alive, so its
    // address cannot pass to a different task meanwhile.
    const TransformTask* first = system->GetPositionTaskByTransform(a).get();
    std::shared_ptr<TransformTask> held = system->GetPositionTaskByTransform(a);
    Run([&] { return arrivals == 1; });
    engine.Tick(FRAME);

    // Still held by the caller: the next motion gets a task of its own.
    system->MoveToLocal(
        b, {1, 0, 0}, system->Lerp(), 10, [&] { ++arrivals; }, 0);
    EXPECT_NE(system->GetPositionTaskByTransform(b).get(), first);
    // A caller holding a finished task still sees its own transform, which reuse would have
    // changed to b.
    EXPECT_EQ(held->MovingTransform(), &a);
    // With the last outside holder gone the task is free, and the motion of c gets the same
    // object. That is why looking up a finds nothing afterwards.
    held.reset();
    system->MoveToLocal(
        c, {1, 0, 0}, system->Lerp(), 10, [&] { ++arrivals; }, 0);
    EXPECT_EQ(system->GetPositionTaskByTransform(c).get(), first);
    EXPECT_EQ(system->GetPositionTaskByTransform(a), nullptr);
    Run([&] { return arrivals == 3; });
    EXPECT_EQ(c.LocalPosition(), Vector3(1, 0, 0));
    EXPECT_TRUE(system->PositionTasks().empty());
}

TEST_F(MovementSystemTest, AMotionListedAfterArrivingKeepsItsTaskFromLaterMotions) {
    Transform& there = Thing({2, 0, 0});
    Transform& moving = Thing();
    // Arrives inside the call with no callback to run, and stays listed.
    system->MoveToWorld(there, Vector3(2, 0, 0), system->Lerp(), 10, nullptr, 0);
    bool arrived = false;
    system->MoveToLocal(
        moving, {3, 0, 0}, system->Lerp(), 10, [&] { arrived = true; }, 0);
    // Handing the listed task to the new motion would lose one of the two entries.
    EXPECT_NE(system->GetPositionTaskByTransform(there), nullptr);
    EXPECT_NE(system->GetPositionTaskByTransform(there),
              system->GetPositionTaskByTransform(moving));
    system->KillPositionTask(there);
    // Killing the task of one transform must leave the motion of the other running to its end.
    Run([&] { return arrived; });
    EXPECT_TRUE(arrived);
}

TEST_F(MovementSystemTest, KillingStopsWithoutCallbackAndKillingNothingIsHarmless) {
    Transform& t = Thing();
    Transform& idle = Thing();
    int calls = 0;
    system->MoveToLocal(
        t, {5, 0, 0}, system->Lerp(), 10, [&] { ++calls; }, 0);
    // These three calls have nothing to end: idle never moved, t has no rotation and the task
    // pointer is null.
    system->KillPositionTask(idle);
    system->KillRotationTask(t);
    system->KillPositionTask(std::shared_ptr<TransformTask>());
    system->KillPositionTask(t);
    // Not the start position: the step inside the call has already covered 5/6 of a unit, and
    // killing leaves the transform there.
    const Vector3 stopped = t.LocalPosition();
    engine.Tick(FRAME);
    EXPECT_EQ(t.LocalPosition(), stopped);
    EXPECT_EQ(calls, 0);
}

TEST_F(MovementSystemTest, AMovedObjectDestroyedMidwayEndsItsMotionQuietly) {
    Transform& t = Thing();
    int calls = 0;
    system->MoveToLocal(
        t, {5, 0, 0}, system->Lerp(), 10, [&] { ++calls; }, 0);
    // t must not be touched after the ticks below, so only the callback count and the task list
    // are checked.
    scene().Destroy(&t.gameObject());
    for (int i = 0; i < 5; ++i)
        engine.Tick(FRAME);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(system->PositionTasks().empty());
}

TEST_F(MovementSystemTest, ANewSystemReplacesTheOldOneAndItsMotionsStop) {
    Transform& t = Thing();
    int calls = 0;
    system->MoveToLocal(
        t, {5, 0, 0}, system->Lerp(), 10, [&] { ++calls; }, 0);
    MovementSystem& second = scene().CreateObject("Movement2").AddComponent<MovementSystem>();
    EXPECT_EQ(scene().Service<MovementSystem>(), &second);
    // About 20 frames would finish this motion, so 60 without a callback show that it stopped.
    // system points to the replaced component and is not used again here.
    for (int i = 0; i < 60; ++i)
        engine.Tick(FRAME);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(scene().FindObjectsOfType<MovementSystem>().size(), 1u);
}

}  // namespace
}  // namespace dg
