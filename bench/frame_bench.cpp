// The cost of one whole frame of the game scene with N live mobs (500, 2,000, 10,000) closing
// in on a craft of 25 modules with 2,000 of its bullets in flight, on 1 worker, 2 workers and
// all of them, next to the floor: a hand-written kernel over flat arrays doing the least the
// same frame needs. Also counts the allocations made during the frames and the heap held per
// live mob.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "alloc_counter.h"
#include "floor_kernel.h"
#include "frame_report.h"
#include "frame_world.h"
#include "platform/jobs/parallel_for.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene.h"

namespace dg::bench {

namespace {

constexpr int MOB_COUNTS[] = {500, 2000, 10000};

// What the runs note for the summary, by key ("allocs/500/2", "bytes/500", ...).
std::map<std::string, double>& Notes() {
    static std::map<std::string, double> notes;
    return notes;
}

// Building the world of 10,000 mobs takes a while, and Google Benchmark calls a benchmark
// several times: the world of the last N is kept and shared by its runs on 1, 2 and all
// workers (it simply plays on).
FrameWorld& WorldFor(int mobs) {
    static std::unique_ptr<FrameWorld> world;
    if (!world || world->Mobs() != mobs) {
        world.reset();
        const AllocStats before = CurrentAllocs();
        world = std::make_unique<FrameWorld>(mobs);
        const AllocStats after = CurrentAllocs();
        Notes()["bytes/" + std::to_string(mobs)] =
            static_cast<double>(after.liveBytes - before.liveBytes) / mobs;
    }
    return *world;
}

double Lookup(const std::map<std::string, double>& m, const std::string& key) {
    auto it = m.find(key);
    return it == m.end() ? -1.0 : it->second;
}

int Workers(int64_t arg) {
    return arg > 0 ? static_cast<int>(arg) : JobWorkers::DefaultCount();
}

void BM_Frame(benchmark::State& state) {
    const int mobs = static_cast<int>(state.range(0));
    const int workers = Workers(state.range(1));
    FrameWorld& world = WorldFor(mobs);
    JobWorkers pool(workers);
    int64_t allocations = 0;
    const int64_t shots = world.BarrageShots();
    pool.Run([&] {
        const char* trace = std::getenv("DG_ALLOC_TRACE");
        if (trace) TraceAllocations(std::atoi(trace));
        const AllocStats before = CurrentAllocs();
        for (auto _ : state)
            world.Frame();
        allocations = CurrentAllocs().allocations - before.allocations;
        TraceAllocations(0);
    });
    const double perFrame =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    Notes()["allocs/" + std::to_string(mobs) + "/" + std::to_string(state.range(1))] = perFrame;
    state.counters["workers"] = workers;
    state.counters["live"] = world.LiveMobs();
    state.counters["contacts"] = world.scene().physics().ContactCount();
    state.counters["bullets"] = world.BulletsInFlight();
    state.counters["shots/frame"] =
        static_cast<double>(world.BarrageShots() - shots) / static_cast<double>(state.iterations());
    Notes()["bullets/" + std::to_string(mobs)] = world.BulletsInFlight();
    state.counters["allocs/frame"] = perFrame;
    state.counters["bytes/mob"] = Notes()["bytes/" + std::to_string(mobs)];
    state.counters["per_mob"] = benchmark::Counter(
        mobs, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Floor(benchmark::State& state) {
    const int mobs = static_cast<int>(state.range(0));
    // As many bullets in flight as the frame benchmark had at this N (the barrage's target
    // when it did not run).
    const double flying = Lookup(Notes(), "bullets/" + std::to_string(mobs));
    constexpr int RECORDS = FrameWorld::BULLET_RECORDS;
    FloorKernel floor(mobs, RECORDS,
                      flying >= 0 ? static_cast<int>(flying) : FrameWorld::BULLETS_IN_FLIGHT);
    for (auto _ : state)
        floor.Frame();
    state.counters["bullets"] = flying;
    state.counters["contacts/frame"] = benchmark::Counter(static_cast<double>(floor.Contacts()),
                                                          benchmark::Counter::kAvgIterations);
    state.counters["hits/frame"] =
        benchmark::Counter(static_cast<double>(floor.Hits()), benchmark::Counter::kAvgIterations);
    state.counters["per_mob"] = benchmark::Counter(
        mobs, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// N outermost: one world serves its three runs. Each N's floor runs right after its frames:
// the machine's speed drifts over minutes, and frame / floor should compare runs made under
// the same conditions.
const bool REGISTERED = [] {
    for (int n : MOB_COUNTS) {
        for (int w : {1, 2, 0}) {
            benchmark::RegisterBenchmark("BM_Frame", BM_Frame)
                ->ArgNames({"mobs", "workers"})
                ->Args({n, w})
                ->Iterations(FrameWorld::LEG_FRAMES)
                ->UseRealTime()
                ->Unit(benchmark::kMicrosecond);
        }
        benchmark::RegisterBenchmark("BM_Floor", BM_Floor)
            ->ArgName("mobs")
            ->Arg(n)
            ->Iterations(FrameWorld::LEG_FRAMES)
            ->UseRealTime()
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

}  // namespace

void PrintFrame(const std::map<std::string, double>& r) {
    const std::string frame = "BM_Frame/mobs:";
    const auto t = [&](int n, int w) {
        return Lookup(r, frame + std::to_string(n) + "/workers:" + std::to_string(w));
    };
    if (t(MOB_COUNTS[0], 1) < 0 && t(MOB_COUNTS[0], 2) < 0) return;
    std::printf("\nFrame: one whole frame with N live mobs (frame time 1/60 s; all = %d workers)\n",
                JobWorkers::DefaultCount());
    std::printf(
        "(f/fl: frame / floor, 0 when the floor did not run; allocs: per frame, 2 "
        "workers; B/mob: heap held by the scene per live mob)\n");
    std::printf("%7s %9s %9s %9s %8s %8s %8s %9s %7s %7s %8s %8s\n", "N", "us 1w", "us 2w",
                "us all", "ns/mob1", "ns/mob2", "ns/mobA", "floor us", "f/fl 1", "f/fl 2", "allocs",
                "B/mob");
    for (int n : MOB_COUNTS) {
        const double t1 = t(n, 1), t2 = t(n, 2), ta = t(n, 0);
        const double fl = Lookup(r, "BM_Floor/mobs:" + std::to_string(n));
        if (t1 < 0) continue;
        const double allocs = Lookup(Notes(), "allocs/" + std::to_string(n) + "/2");
        std::printf("%7d %9.1f %9.1f %9.1f %8.1f %8.1f %8.1f %9.1f %7.2f %7.2f %8.2f %8.0f\n", n,
                    t1 * 1e6, t2 * 1e6, ta * 1e6, t1 * 1e9 / n, t2 * 1e9 / n, ta * 1e9 / n,
                    fl > 0 ? fl * 1e6 : 0.0, fl > 0 ? t1 / fl : 0.0, fl > 0 ? t2 / fl : 0.0, allocs,
                    Lookup(Notes(), "bytes/" + std::to_string(n)));
    }
    const int lo = MOB_COUNTS[0], hi = MOB_COUNTS[2];
    if (t(lo, 1) > 0 && t(hi, 1) > 0) {
        const auto growth = [&](int w) { return (t(hi, w) / hi) / (t(lo, w) / lo); };
        std::printf("growth of ns per mob from %d to %d: %.2f (1 worker), %.2f (2), %.2f (all)\n",
                    lo, hi, growth(1), growth(2), growth(0));
    }
    const double blo = Lookup(Notes(), "bytes/" + std::to_string(lo));
    const double bhi = Lookup(Notes(), "bytes/" + std::to_string(hi));
    if (blo > 0 && bhi > 0) {
        std::printf("heap per additional mob (%d to %d): %.0f bytes\n", lo, hi,
                    (bhi * hi - blo * lo) / (hi - lo));
    }
}

}  // namespace dg::bench
