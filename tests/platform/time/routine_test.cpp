/*
 * Drives coroutine routines, a delay queue and fixed steps by hand, then checks what ran, on which
 * frame and from which memory. Host's routines append to one shared log, so its order is the order
 * of execution. The fixture loads a scene and adds a Host before a test body runs; the test starts
 * routines, whose first step runs inside StartRoutine, and advances time with Frames. Frame and
 * allocation counts come from the active scene's RoutineScheduler.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/scene/engine.h"
#include "platform/scene/scene.h"

namespace dg {
namespace {

class Host : public Component {
    DG_COMPONENT(Host)
public:
    std::vector<std::string> log;

    // Has no exit of its own: it runs until it is stopped or its owner is deactivated or
    // destroyed. Each entry pairs the tick's index with the frame it ran on.
    Routine Ticker(float period) {
        for (int i = 0;; ++i) {
            log.push_back("tick" + std::to_string(i) + "@" + std::to_string(time().frameCount));
            co_await Wait(period);
        }
    }
    Routine Child() {
        log.push_back("child-begin");
        co_await NextFrame();
        log.push_back("child-end");
    }
    Routine Parent() {
        log.push_back("parent-begin");
        // The child starts within the same step, so child-begin is logged before StartRoutine
        // returns; one frame later child-end and parent-end follow together.
        co_await Child();
        log.push_back("parent-end");
    }
    Routine Instant() {
        log.push_back("instant");
        co_return;
    }
    Routine StopsItself() {
        log.push_back("before");
        // Called while this coroutine is still executing; it is not resumed after its next
        // suspension, so the last push is never reached.
        StopAllRoutines();
        co_await NextFrame();
        log.push_back("never");
    }
    Routine Idle() const { co_await NextFrame(); }
    Routine Oversized() {
        std::array<char, 5000> scratch{};  // lives across the wait: the frame is over 4 KiB
        // Written before the wait and read after it, so the array has to survive in the coroutine
        // frame.
        scratch[4999] = 'x';
        co_await NextFrame();
        log.push_back(std::string(1, scratch[4999]));
    }
};

// Holds a reference across suspensions, so the caller's counter must outlive the routine.
Routine CountFrames(int& n) {
    for (;;) {
        ++n;
        co_await NextFrame();
    }
}

struct RoutineFixture : ::testing::Test {
    RoutineFixture() {
        engine.RegisterScene("R", nullptr);
        engine.LoadScene(0);
        host = &engine.ActiveScene()->CreateObject("host").AddComponent<Host>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Tick(1.0f / 60.0f);
    }
    Engine engine;
    Host* host = nullptr;
};

TEST_F(RoutineFixture, FirstStepRunsInsideStartAndWaitsCountFrameTime) {
    RoutineHandle h = host->StartRoutine(host->Ticker(0.3f));
    EXPECT_TRUE(h);
    EXPECT_EQ(host->log, (std::vector<std::string>{"tick0@0"}));
    Frames(18);  // 18 frames of 1/60 s is 0.3 s
    EXPECT_EQ(host->log.back(), "tick1@18");
    Frames(18);
    EXPECT_EQ(host->log.back(), "tick2@36");
}

TEST_F(RoutineFixture, StopEndsWithoutResumingAndAStaleHandleDoesNothing) {
    RoutineHandle h = host->StartRoutine(host->Ticker(0.1f));
    host->StopRoutine(h);
    EXPECT_FALSE(host->IsRunning(h));
    host->StopRoutine(h);
    Frames(30);
    // 30 frames are 0.5 s, enough for several 0.1 s periods, yet only the tick logged inside
    // StartRoutine is there.
    EXPECT_EQ(host->log.size(), 1u);
}

TEST_F(RoutineFixture, DeactivationKillsRoutinesForGoodButDisablingDoesNot) {
    host->StartRoutine(host->Ticker(1.0f / 60.0f));
    host->SetEnabled(false);
    Frames(2);
    // One tick from the start plus one for each of the two frames: a disabled component's routine
    // still runs.
    EXPECT_EQ(host->log.size(), 3u);
    host->gameObject().SetActive(false);
    host->gameObject().SetActive(true);
    Frames(5);
    EXPECT_EQ(host->log.size(), 3u);
    // Starting on an inactive object does nothing.
    host->gameObject().SetActive(false);
    // Calling Ticker only creates the coroutine; its body needs StartRoutine to run it, so a
    // refused start logs nothing.
    EXPECT_FALSE(host->StartRoutine(host->Ticker(1.0f)));
    EXPECT_EQ(host->log.size(), 3u);
}

TEST_F(RoutineFixture, AwaitedRoutineRunsToItsEndFirst) {
    host->StartRoutine(host->Parent());
    EXPECT_EQ(host->log, (std::vector<std::string>{"parent-begin", "child-begin"}));
    Frames(1);
    EXPECT_EQ(host->log,
              (std::vector<std::string>{"parent-begin", "child-begin", "child-end", "parent-end"}));
}

TEST_F(RoutineFixture, RoutineEndingInItsFirstStepOrStoppingItselfIsSafe) {
    RoutineHandle h = host->StartRoutine(host->Instant());
    // A true handle means the start was accepted, not that the routine is still running.
    EXPECT_TRUE(h);
    EXPECT_FALSE(host->IsRunning(h));
    host->StartRoutine(host->StopsItself());
    Frames(3);
    EXPECT_EQ(host->log, (std::vector<std::string>{"instant", "before"}));
    EXPECT_EQ(engine.ActiveScene()->routines().Count(), 0u);
}

TEST_F(RoutineFixture, DestroyingTheOwnerEndsItsRoutines) {
    host->StartRoutine(host->Ticker(0.0f));
    engine.ActiveScene()->Destroy(&host->gameObject());
    Frames(1);
    EXPECT_EQ(engine.ActiveScene()->routines().Count(), 0u);
}

TEST_F(RoutineFixture, AWarmSceneReusesFramesAndRecords) {
    RoutineScheduler& routines = engine.ActiveScene()->routines();
    auto batch = [&] {
        for (int i = 0; i < 40; ++i) {
            host->StartRoutine(host->Parent());  // awaits a Child: two frames
            host->StartRoutine(host->Idle());
        }
        EXPECT_EQ(routines.FramesInUse(), 120u);  // every one of them from the scene's pool
        Frames(1);
        EXPECT_EQ(routines.FramesInUse(), 0u);
    };
    batch();
    // Taken after the first batch has filled the pool; the later batches have the same peak load
    // and must add no allocation.
    const size_t warm = routines.HeapAllocations();
    EXPECT_GT(warm, 0u);
    batch();
    batch();
    EXPECT_EQ(routines.HeapAllocations(), warm);
    EXPECT_EQ(routines.Count(), 0u);
}

TEST_F(RoutineFixture, FreeFunctionsLambdasAndOversizedFramesUseTheGlobalHeap) {
    RoutineScheduler& routines = engine.ActiveScene()->routines();
    int counted = 0;
    int steps = 0;
    // The capture lives in the closure, not in the coroutine frame, so the lambda must be a named
    // variable that outlives the routine; a temporary would leave the second increment reading a
    // dead closure.
    auto lambda = [&steps]() -> Routine {
        ++steps;
        co_await NextFrame();
        ++steps;
    };
    RoutineHandle counter = host->StartRoutine(CountFrames(counted));
    host->StartRoutine(lambda());
    // Read after the other two starts, so the difference covers Oversized alone.
    const size_t before = routines.HeapAllocations();
    host->StartRoutine(host->Oversized());
    EXPECT_EQ(routines.HeapAllocations(), before + 2);  // its frame and its record
    EXPECT_EQ(routines.FramesInUse(), 0u);
    Frames(2);
    // One step at the start and one in each of two frames.
    EXPECT_EQ(counted, 3);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(host->log, (std::vector<std::string>{"x"}));
    host->StopRoutine(counter);
    EXPECT_EQ(routines.Count(), 0u);
}

TEST(RoutineFrames, ARoutineNeverStartedMayOutliveItsScene) {
    Routine kept;
    {
        Engine engine;
        engine.RegisterScene("R", nullptr);
        engine.LoadScene(0);
        Host& host = engine.ActiveScene()->CreateObject("host").AddComponent<Host>();
        host.StartRoutine(host.Ticker(1.0f));
        // Never started, so its body never touches the Host that is destroyed at the end of this
        // block.
        kept = host.Ticker(1.0f);
    }
    EXPECT_TRUE(kept.Valid());
    // Destroying it now hands its frame back to a pool only it still holds (ASan would report
    // a frame returned to a freed pool).
    kept = Routine();
    EXPECT_FALSE(kept.Valid());
}

TEST(DelayQueue, RunsDueContinuationsInOrderOnTheInjectedClock) {
    int64_t now = 0;
    DelayQueue delays([&] { return now; });
    std::vector<int> order;
    // Added first but due last: the expected order shows that due time decides, not the order of
    // adding.
    delays.After(500, [&] { order.push_back(2); });
    delays.After(100, [&] {
        order.push_back(1);
        delays.After(0, [&] { order.push_back(3); });  // waits for the next pass
    });
    now = 99;
    delays.RunDue();
    EXPECT_TRUE(order.empty());
    now = 600;
    delays.RunDue();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    // The clock has not moved since the last pass; the nested zero delay was already due and only
    // needed a new pass.
    delays.RunDue();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(FrameDriver, FixedStepsCarryTheAccumulatorAcrossFrames) {
    Engine engine;
    engine.RegisterScene("F", nullptr);
    engine.LoadScene(0);
    struct Counter : Component {
        DG_COMPONENT(Counter)
    public:
        void FixedUpdate() override { ++steps; }
        int steps = 0;
    };
    auto& c = engine.ActiveScene()->CreateObject("c").AddComponent<Counter>();
    for (int i = 0; i < 60; ++i)
        engine.Tick(1.0f / 60.0f);
    // A frame of about 0.0167 s is shorter than one step, so without carrying the remainder over
    // no step would ever run.
    EXPECT_EQ(c.steps, 50);  // one second of 0.02 s steps
    EXPECT_NEAR(engine.ActiveScene()->time().TimeSinceLevelLoad(), 1.0f, 1e-4f);
}

}  // namespace
}  // namespace dg
