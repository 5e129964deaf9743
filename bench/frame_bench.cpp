// The cost of one whole frame of the game scene with N live mobs (500 to 50,000) closing in on
// a craft of 25 modules with 2,000 of its bullets in flight, killing them while the waves
// replace the dead, on 1 worker, 2 workers and all of them, each next to the floor on as many
// threads: a hand-written kernel over flat arrays doing the least the same frame needs. Also
// counts the allocations made during the frames and the heap held per live mob.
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

constexpr int MOB_COUNTS[] = {500, 2000, 10000, 20000, 50000};
// From this crowd up the one-worker runs are left out: at 50,000 a frame on one thread takes
// tens of milliseconds, and its pass alone would take most of the set's time.
constexpr int NO_SINGLE_WORKER_FROM = 50000;
constexpr int WORKER_ARGS[] = {1, 2, 0};  // 0: all threads

// What the runs note for the summary, by key ("allocs/500/2", "bytes/500", ...).
std::map<std::string, double>& Notes() {
    static std::map<std::string, double> notes;
    return notes;
}

std::string Key(const char* what, int mobs, int64_t workers) {
    return std::string(what) + "/" + std::to_string(mobs) + "/" + std::to_string(workers);
}
std::string Key(const char* what, int mobs) {
    return std::string(what) + "/" + std::to_string(mobs);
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
        Notes()[Key("bytes", mobs)] =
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

double PerFrame(int64_t count, const benchmark::State& state) {
    return static_cast<double>(count) / static_cast<double>(state.iterations());
}

void BM_Frame(benchmark::State& state) {
    const int mobs = static_cast<int>(state.range(0));
    const int workers = Workers(state.range(1));
    FrameWorld& world = WorldFor(mobs);
    JobWorkers pool(workers);
    int64_t allocations = 0;
    const int64_t shots = world.BarrageShots();
    const int64_t respawns = world.Respawns();
    pool.Run([&] {
        const char* trace = std::getenv("DG_ALLOC_TRACE");
        if (trace) TraceAllocations(std::atoi(trace));
        const AllocStats before = CurrentAllocs();
        for (auto _ : state)
            world.Frame();
        allocations = CurrentAllocs().allocations - before.allocations;
        TraceAllocations(0);
    });
    Notes()[Key("allocs", mobs, state.range(1))] = static_cast<double>(allocations);
    Notes()[Key("frames", mobs, state.range(1))] = static_cast<double>(state.iterations());
    Notes()[Key("respawns", mobs, state.range(1))] = PerFrame(world.Respawns() - respawns, state);
    Notes()[Key("bullets", mobs)] = world.BulletsInFlight();
    state.counters["workers"] = workers;
    state.counters["live"] = world.LiveMobs();
    state.counters["contacts"] = world.scene().physics().ContactCount();
    state.counters["bullets"] = world.BulletsInFlight();
    state.counters["shots/frame"] = PerFrame(world.BarrageShots() - shots, state);
    state.counters["respawns/frame"] = PerFrame(world.Respawns() - respawns, state);
    state.counters["orbs"] = world.OrbsOut();
    state.counters["allocs"] = static_cast<double>(allocations);
    state.counters["bytes/mob"] = Notes()[Key("bytes", mobs)];
    state.counters["per_mob"] = benchmark::Counter(
        mobs, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Floor(benchmark::State& state) {
    const int mobs = static_cast<int>(state.range(0));
    const int workers = Workers(state.range(1));
    // As many bullets in flight as the frame benchmark had at this N (the barrage's target
    // when it did not run).
    const double flying = Lookup(Notes(), Key("bullets", mobs));
    constexpr int RECORDS = FrameWorld::BULLET_RECORDS;
    JobWorkers pool(workers);
    pool.Run([&] {
        FloorKernel floor(mobs, RECORDS,
                          flying >= 0 ? static_cast<int>(flying) : FrameWorld::BULLETS_IN_FLIGHT);
        for (auto _ : state)
            floor.Frame();
        state.counters["contacts/frame"] = PerFrame(floor.Contacts(), state);
        state.counters["hits/frame"] = PerFrame(floor.Hits(), state);
        state.counters["kills/frame"] = PerFrame(floor.Kills(), state);
    });
    state.counters["workers"] = workers;
    state.counters["bullets"] = flying;
    state.counters["per_mob"] = benchmark::Counter(
        mobs, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

bool Runs(int mobs, int workers) {
    return workers != 1 || mobs < NO_SINGLE_WORKER_FROM;
}

// N outermost: one world serves its runs. Each frame run is followed by its floor on as many
// workers: the machine's speed drifts over minutes, and frame / floor should compare runs
// made under the same conditions.
const bool REGISTERED = [] {
    for (int n : MOB_COUNTS) {
        for (int w : WORKER_ARGS) {
            if (!Runs(n, w)) continue;
            benchmark::RegisterBenchmark("BM_Frame", BM_Frame)
                ->ArgNames({"mobs", "workers"})
                ->Args({n, w})
                ->Iterations(FrameWorld::LEG_FRAMES)
                ->UseRealTime()
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark("BM_Floor", BM_Floor)
                ->ArgNames({"mobs", "workers"})
                ->Args({n, w})
                ->Iterations(FrameWorld::LEG_FRAMES)
                ->UseRealTime()
                ->Unit(benchmark::kMicrosecond);
        }
    }
    return true;
}();

}  // namespace

std::vector<FrameRow> FrameRows(const std::map<std::string, double>& r) {
    std::vector<FrameRow> rows;
    for (int n : MOB_COUNTS) {
        for (int w : WORKER_ARGS) {
            const std::string args = std::to_string(n) + "/workers:" + std::to_string(w);
            const double frame = Lookup(r, "BM_Frame/mobs:" + args);
            if (frame < 0) continue;
            FrameRow row;
            row.mobs = n;
            row.workers = Workers(w);
            row.usPerFrame = frame * 1e6;
            row.nsPerMob = frame * 1e9 / n;
            const double floor = Lookup(r, "BM_Floor/mobs:" + args);
            row.floorUs = floor > 0 ? floor * 1e6 : -1.0;
            row.ratio = floor > 0 ? frame / floor : -1.0;
            row.allocations = static_cast<int64_t>(Lookup(Notes(), Key("allocs", n, w)));
            row.allocsPerFrame = row.allocations / Lookup(Notes(), Key("frames", n, w));
            row.respawnsPerFrame = Lookup(Notes(), Key("respawns", n, w));
            row.heapPerMob = Lookup(Notes(), Key("bytes", n));
            rows.push_back(row);
        }
    }
    return rows;
}

void PrintFrame(const std::vector<FrameRow>& rows) {
    if (rows.empty()) return;
    std::printf(
        "\nFrame: one whole frame with N live mobs, kills and respawns (frame time 1/60 s; all = "
        "%d workers)\n",
        JobWorkers::DefaultCount());
    std::printf(
        "(floor on as many threads as the frame, - when it did not run; allocs: in the run's "
        "frames; B/mob: heap held by the scene per live mob)\n");
    std::printf("%7s %3s %9s %8s %9s %7s %9s %11s %9s %8s\n", "N", "w", "us/frame", "ns/mob",
                "floor us", "f/fl", "allocs", "allocs/fr", "resp/fr", "B/mob");
    for (const FrameRow& row : rows) {
        char floor[16] = "-", ratio[16] = "-";
        if (row.floorUs > 0) {
            std::snprintf(floor, sizeof floor, "%.1f", row.floorUs);
            std::snprintf(ratio, sizeof ratio, "%.2f", row.ratio);
        }
        std::printf("%7d %3d %9.1f %8.1f %9s %7s %9lld %11.4f %9.2f %8.0f\n", row.mobs, row.workers,
                    row.usPerFrame, row.nsPerMob, floor, ratio,
                    static_cast<long long>(row.allocations), row.allocsPerFrame,
                    row.respawnsPerFrame, row.heapPerMob);
    }
    // ns per mob should stay flat as the crowd grows: the goal compares 2,000 with 50,000.
    const auto find = [&](int n, int w) -> const FrameRow* {
        for (const FrameRow& row : rows)
            if (row.mobs == n && row.workers == w) return &row;
        return nullptr;
    };
    constexpr int LO = 2000, HI = 50000;
    for (int w : {2, JobWorkers::DefaultCount()}) {
        const FrameRow* lo = find(LO, w);
        const FrameRow* hi = find(HI, w);
        if (lo && hi)
            std::printf("growth of ns per mob from %d to %d on %d workers: %.2f\n", LO, HI, w,
                        hi->nsPerMob / lo->nsPerMob);
    }
    const FrameRow* lo = find(LO, 2);
    const FrameRow* hi = find(HI, 2);
    if (lo && hi && lo->heapPerMob > 0 && hi->heapPerMob > 0) {
        std::printf("heap per additional mob (%d to %d): %.0f bytes\n", LO, HI,
                    (hi->heapPerMob * HI - lo->heapPerMob * LO) / (HI - LO));
    }
}

}  // namespace dg::bench
