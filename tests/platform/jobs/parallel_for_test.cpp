/*
 * Checks parallel jobs over transforms and native arrays. A job struct points to shared arrays,
 * ScheduleParallelFor calls its Execute for each index, and Complete waits for the handle before
 * results are read. Execute touches array elements and transforms only at its own index, so the
 * calls need no locks; the one shared counter is atomic. The tests compare with a serial
 * calculation, check the order of dependent jobs, and look at destroyed objects and physics
 * queries.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "platform/jobs/native_array.h"
#include "platform/jobs/parallel_for.h"
#include "platform/jobs/transform_access_array.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"

namespace dg {
namespace {

struct JobsFixture : ::testing::Test {
    JobsFixture() {
        engine.RegisterScene("Jobs", nullptr);
        engine.LoadScene(0);
    }
    Scene& scene() { return *engine.ActiveScene(); }
    Engine engine;
};

// Turns each slot's direction toward its target and moves it; an empty slot keeps its
// direction, as the flock's target array expects.
struct SteerJob {
    NativeArray<Vector3>* directions;
    NativeArray<float>* speeds;
    float dt;
    std::atomic<int>* visits;
    void Execute(int index, TransformAccess& t) {
        // Counted before the validity check so that empty slots are included. Relaxed order is
        // enough, because the total is read only after Complete.
        visits->fetch_add(1, std::memory_order_relaxed);
        if (!t.Valid()) return;
        Vector3& d = (*directions)[index];
        d = (d + Vector3(1, 0, 0.5f) * dt).Normalized();
        t.SetPosition(t.Position() + d * ((*speeds)[index] * dt));
        t.SetRotation(Quaternion::LookRotation(d));
    }
};

TEST_F(JobsFixture, ParallelForMatchesASerialLoopAndVisitsEmptySlots) {
    constexpr int COUNT = 1000;
    TransformAccessArray transforms(COUNT);
    std::vector<GameObject*> objects;
    NativeArray<Vector3> directions(COUNT), expected(COUNT);
    NativeArray<float> speeds(COUNT);
    EXPECT_EQ(directions[17], Vector3::Zero());  // zero-initialised
    GameObject& parent = scene().CreateObject("parent");
    parent.transform().SetPosition({3, 0, 0});
    for (int i = 0; i < COUNT; ++i) {
        // Every 7th slot empty, every 5th object inactive, some under a moved parent.
        GameObject& go = scene().CreateObject("o", i % 3 == 0 ? &parent.transform() : nullptr);
        go.transform().SetPosition({float(i), 0, float(i % 13)});
        if (i % 5 == 0) go.SetActive(false);
        objects.push_back(&go);
        transforms.Add(i % 7 == 0 ? nullptr : &go.transform());
        directions[i] = expected[i] = Vector3(0, 0, 1);
        speeds[i] = 1.0f + i % 4;
    }
    std::vector<Vector3> start(COUNT);
    // Taken before the first job runs, as the starting point for the serial calculation below.
    for (int i = 0; i < COUNT; ++i)
        start[i] = objects[i]->transform().Position();

    std::atomic<int> visits = 0;
    SteerJob job{&directions, &speeds, 0.1f, &visits};
    for (int frame = 0; frame < 3; ++frame)
        Complete(ScheduleParallelFor(transforms, job));
    // 3 × 1000 visits, among them the 143 empty slots in each frame.
    EXPECT_EQ(visits.load(), 3 * COUNT);

    for (int i = 0; i < COUNT; ++i) {
        Vector3 pos = start[i];
        // For an empty slot the loop does not run, so its direction must still be (0, 0, 1) and
        // its object must not have moved.
        for (int frame = 0; frame < 3 && i % 7 != 0; ++frame) {
            expected[i] = (expected[i] + Vector3(1, 0, 0.5f) * 0.1f).Normalized();
            pos += expected[i] * (speeds[i] * 0.1f);
        }
        ASSERT_EQ(directions[i], expected[i]) << i;
        // Positions get a tolerance because those under the moved parent are converted between
        // spaces, which can round.
        ASSERT_NEAR(Vector3::Distance(objects[i]->transform().Position(), pos), 0.0f, 1e-4f) << i;
    }
}

struct AddOne {
    NativeArray<float>* values;
    void Execute(int index) { (*values)[index] += 1; }
};
struct Double {
    NativeArray<float>* values;
    void Execute(int index) { (*values)[index] *= 2; }
};

TEST_F(JobsFixture, DependencyRunsFirstAndWorkerCapHolds) {
    NativeArray<float> values(5000);
    AddOne add{&values};
    Double twice{&values};
    JobWorkers one(1);
    one.Run([&] {
        JobHandle first = ScheduleParallelFor(values.Length(), add);
        // Waiting for the second handle is enough, since it depends on the first. The array starts
        // at zero, so the right order gives (0 + 1) × 2 = 2, while the reverse would give 0 × 2 +
        // 1 = 1.
        Complete(ScheduleParallelFor(values.Length(), twice, first));
    });
    for (float v : values)
        ASSERT_EQ(v, 2.0f);
    values.Dispose();
    EXPECT_FALSE(values.IsCreated());
    EXPECT_FALSE(NativeArray<float>().IsCreated());
}

struct MoveUp {
    void Execute(int, TransformAccess& t) { t.SetPosition(t.Position() + Vector3(0, 0, 5)); }
};

TEST_F(JobsFixture, DestroyedObjectsLeaveEmptySlotsAndQueriesSeeJobMoves) {
    GameObject& a = scene().CreateObject("a");
    a.AddComponent<SphereCollider>();
    GameObject& b = scene().CreateObject("b");
    TransformAccessArray transforms;
    transforms.Add(&a.transform());
    transforms.Add(&b.transform());
    scene().Destroy(&b);
    engine.Tick(0.01f);
    // The slot stays in place and reads as null, so the indices of other slots do not shift.
    EXPECT_EQ(transforms[1], nullptr);
    // Asked once before the move as well, so that the later query cannot pass on a position the
    // physics world already knew.
    EXPECT_EQ(scene().physics().OverlapSphere({0, 0, 5}, 0.1f).size(), 0u);
    MoveUp job;
    Complete(ScheduleParallelFor(transforms, job));
    // No tick runs between the job and this query, so the query itself must see the new position.
    EXPECT_EQ(scene().physics().OverlapSphere({0, 0, 5}, 0.1f).size(), 1u);
}

}  // namespace
}  // namespace dg
