// Parallel transform jobs on 1, 2 and all threads against a plain single-threaded loop over
// flat arrays doing the same arithmetic (the floor: no transforms at all).
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/jobs/native_array.h"
#include "platform/jobs/parallel_for.h"
#include "platform/jobs/transform_access_array.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"

namespace dg {
namespace {

// Both benchmarks fill the same direction and speed arrays from the element index, then time one
// position update of all n elements per iteration. Setup stays outside the timed loop, and
// positions carry on from one iteration to the next. The shared arithmetic and the shared
// per_transform counter make the two directly comparable.
constexpr float DT = 1.0f / 60.0f;

// The pattern repeats every 35 indices; i = 0 gives (-3, 0, -2) before normalising.
Vector3 Direction(int i) {
    return Vector3(float(i % 7) - 3, 0, float(i % 5) - 2).Normalized();
}

// Moves each transform along its direction at its speed, as the bullets and the flock do.
struct MoveJob {
    // Borrowed, so both arrays must outlive the completed job.
    const NativeArray<Vector3>* directions;
    const NativeArray<float>* speeds;
    float dt;
    void Execute(int index, TransformAccess& t) {
        // Arrays are read by slot index, so skipping an entry does not shift the others.
        if (!t.Valid()) return;
        t.SetPosition(t.Position() + (*directions)[index] * ((*speeds)[index] * dt));
    }
};

void BM_FlatLoop(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    NativeArray<Vector3> positions(n), directions(n);
    NativeArray<float> speeds(n);
    for (int i = 0; i < n; ++i) {
        directions[i] = Direction(i);
        speeds[i] = 5.0f + float(i % 3);
    }
    for (auto _ : state) {
        for (int i = 0; i < n; ++i)
            positions[i] = positions[i] + directions[i] * (speeds[i] * DT);
        // Without these two the optimiser could drop the stores, as nothing reads the positions.
        benchmark::DoNotOptimize(positions.data());
        benchmark::ClobberMemory();
    }
    // Inverted rate: time divided by n times iterations, so 2 µs per iteration at n = 1000 shows 2
    // ns.
    state.counters["per_transform"] = benchmark::Counter(
        n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Second argument: worker threads (0 = all the machine has).
void BM_TransformJob(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const int threads =
        state.range(1) > 0 ? static_cast<int>(state.range(1)) : JobWorkers::DefaultCount();
    Engine engine;
    engine.RegisterScene("bench", nullptr);
    engine.LoadScene(0);
    Scene& scene = *engine.ActiveScene();
    TransformAccessArray transforms(n);
    NativeArray<Vector3> directions(n);
    NativeArray<float> speeds(n);
    for (int i = 0; i < n; ++i) {
        GameObject& go = scene.CreateObject("t");
        go.transform().SetPosition({float(i % 100), 0, float(i / 100)});
        // Added in index order, to pair slot i with directions[i] and speeds[i].
        transforms.Add(&go.transform());
        directions[i] = Direction(i);
        speeds[i] = 5.0f + float(i % 3);
    }
    MoveJob job{&directions, &speeds, DT};
    JobWorkers workers(threads);
    // Run is entered once, around the whole timed loop, so its cost is not paid per iteration.
    workers.Run([&] {
        for (auto _ : state)
            Complete(ScheduleParallelFor(transforms, job));
    });
    state.counters["threads"] = threads;
    state.counters["per_transform"] = benchmark::Counter(
        n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_FlatLoop)->Arg(1000)->Arg(10000)->Arg(100000);
// Wall time is used because work done on other threads would escape the main thread's CPU time.
// The 0 stays in the run name, where the summary looks it up.
BENCHMARK(BM_TransformJob)->ArgsProduct({{1000, 10000, 100000}, {1, 2, 0}})->UseRealTime();

}  // namespace
}  // namespace dg
