// The CPU side of one drawn frame with N live mobs (500 to 50,000) on W job threads (1, 2 or
// all):
// the scene renderer's walk of the frame world's scene (frame_world.h) into the per-mesh
// instance arrays the GPU would be handed, the see-through ones sorted; no OpenGL. Between two
// measured draws the world plays one frame (not timed), so each draw meets a fresh frame and caches
// as a game has them.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <string>

#include "alloc_counter.h"
#include "app/instance_batches.h"
#include "app/scene_renderer.h"
#include "draw_report.h"
#include "frame_world.h"
#include "platform/jobs/parallel_for.h"
#include "platform/render/camera.h"
#include "platform/scene/scene.h"
#include "ship/main_module.h"

namespace dg::bench {

namespace {

constexpr int MOB_COUNTS[] = {500, 2000, 10000, 20000, 50000};
constexpr int WORKER_COUNTS[] = {1, 2, 0};  // 0: all threads
// The game's rig looks at the craft from above and behind; so does the benchmark's camera.
constexpr Vector3 EYE_OFFSET{0.0f, 30.0f, -18.0f};
constexpr int DRAWS = 120;  // per run

// The draw's own thread's CPU time: on a shared machine the wall clock also counts the time
// the thread waited for a core.
double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

int Workers(int arg) {
    return arg > 0 ? arg : JobWorkers::DefaultCount();
}

std::map<std::string, double>& Notes() {
    static std::map<std::string, double> notes;
    return notes;
}

// The world with its own camera on the craft (the frame world has none: nothing it runs
// looks for one). Kept between the calls Google Benchmark makes for one N.
struct DrawWorld {
    explicit DrawWorld(int mobs) : world(mobs) {
        GameObject& eye = world.scene().CreateObject("BenchCamera");
        camera = &eye.AddComponent<Camera>();
        Follow();
    }
    void Follow() {
        const Vector3 craft = world.Craft().transform().Position();
        camera->transform().SetPosition(craft + EYE_OFFSET);
        camera->transform().LookAt(craft);
    }
    FrameWorld world;
    Camera* camera = nullptr;
    SceneRenderer renderer;
    InstanceBatches batches;
};

// Gone before main returns (PrintDraw): a world left to the static destructors would be torn
// down after the main thread's thread-local caches that its OnDisable calls still read.
std::unique_ptr<DrawWorld>& KeptWorld() {
    static std::unique_ptr<DrawWorld> world;
    return world;
}

DrawWorld& WorldFor(int mobs) {
    std::unique_ptr<DrawWorld>& world = KeptWorld();
    if (!world || world->world.Mobs() != mobs) {
        world.reset();
        world = std::make_unique<DrawWorld>(mobs);
    }
    return *world;
}

void BM_Draw(benchmark::State& state) {
    const int mobs = static_cast<int>(state.range(0));
    const int workers = static_cast<int>(state.range(1));
    DrawWorld& w = WorldFor(mobs);
    const DrawableSize framebuffer{1080, 1920};
    const ScreenMapping mapping = ScreenMapping::ForWindow(1080.0f, 1920.0f);
    int64_t allocations = 0;
    double cpuSeconds = 0.0;
    // The whole process held to W threads, as on a machine of W cores: the sets' walk is
    // spread over them, and idle workers beyond them would only take the draw's cores.
    JobWorkers held(Workers(workers));
    held.Run([&] {
        // One draw first: the first draw of a world sizes the renderer's and the batches'
        // lists, which later draws reuse.
        w.renderer.Collect(&w.world.scene(), w.batches, framebuffer, mapping, 0.0f);
        for (auto _ : state) {
            state.PauseTiming();
            w.world.Frame();
            w.Follow();
            const AllocStats before = CurrentAllocs();
            const double cpuBefore = ThreadCpuSeconds();
            if (const char* trace = std::getenv("DG_ALLOC_TRACE"))
                TraceAllocations(std::atoi(trace));
            state.ResumeTiming();
            w.renderer.Collect(&w.world.scene(), w.batches, framebuffer, mapping, 0.0f);
            benchmark::DoNotOptimize(w.batches.Count());
            state.PauseTiming();
            TraceAllocations(0);
            cpuSeconds += ThreadCpuSeconds() - cpuBefore;
            allocations += CurrentAllocs().allocations - before.allocations;
            state.ResumeTiming();
        }
    });
    const double frames = static_cast<double>(state.iterations());
    const std::string run = std::to_string(mobs) + "/" + std::to_string(workers);
    Notes()["instances/" + run] = static_cast<double>(w.batches.Count());
    Notes()["allocs/" + run] = static_cast<double>(allocations) / frames;
    Notes()["cpu/" + run] = cpuSeconds / frames;
    state.counters["live"] = w.world.LiveMobs();
    state.counters["instances"] = static_cast<double>(w.batches.Count());
}
// A fixed number of draws: the world's frame between two of them costs far more than the
// draw at 50,000 mobs, and Google Benchmark would otherwise run it for minutes.
BENCHMARK(BM_Draw)
    ->ArgNames({"mobs", "workers"})
    ->ArgsProduct({{MOB_COUNTS[0], MOB_COUNTS[1], MOB_COUNTS[2], MOB_COUNTS[3], MOB_COUNTS[4]},
                   {WORKER_COUNTS[0], WORKER_COUNTS[1], WORKER_COUNTS[2]}})
    ->Iterations(DRAWS)
    ->Unit(benchmark::kMicrosecond);

double Lookup(const std::map<std::string, double>& m, const std::string& key) {
    auto it = m.find(key);
    return it == m.end() ? -1.0 : it->second;
}

// The seconds of the draw run of N mobs on W workers, < 0 when it did not run.
double DrawSeconds(const std::map<std::string, double>& secondsByRun, int n, int workers) {
    return Lookup(secondsByRun,
                  "BM_Draw/mobs:" + std::to_string(n) + "/workers:" + std::to_string(workers));
}

}  // namespace

void PrintDraw(const std::map<std::string, double>& secondsByRun) {
    KeptWorld().reset();
    bool header = false;
    for (int n : MOB_COUNTS) {
        for (int workers : WORKER_COUNTS) {
            const std::string run = std::to_string(n) + "/" + std::to_string(workers);
            const double s = DrawSeconds(secondsByRun, n, workers);
            if (s < 0) continue;
            if (!header) {
                std::printf(
                    "\nDraw: the CPU side of one drawn frame with N live mobs on W threads (no "
                    "OpenGL)\n");
                std::printf("%7s %3s %10s %10s %10s %11s %12s\n", "N", "W", "us/frame", "us cpu",
                            "ns/mob", "instances", "allocs/frame");
                header = true;
            }
            const double cpu = Lookup(Notes(), "cpu/" + run);
            std::printf("%7d %3d %10.1f %10.1f %10.1f %11.0f %12.2f\n", n, Workers(workers),
                        s * 1e6, cpu * 1e6, s * 1e9 / n, Lookup(Notes(), "instances/" + run),
                        Lookup(Notes(), "allocs/" + run));
        }
    }
}

std::vector<FrameRow> DrawRows(const std::map<std::string, double>& secondsByRun) {
    std::vector<FrameRow> rows;
    for (int n : MOB_COUNTS) {
        for (int workers : WORKER_COUNTS) {
            const std::string run = std::to_string(n) + "/" + std::to_string(workers);
            const double s = DrawSeconds(secondsByRun, n, workers);
            if (s < 0) continue;
            FrameRow row;
            row.benchmark = "BM_Draw";
            row.mobs = n;
            row.workers = Workers(workers);
            row.usPerFrame = s * 1e6;
            row.nsPerMob = s * 1e9 / n;
            row.allocsPerFrame = Lookup(Notes(), "allocs/" + run);
            row.allocations = static_cast<int64_t>(row.allocsPerFrame * DRAWS + 0.5);
            row.respawnsPerFrame = -1.0;
            row.heapPerMob = -1.0;
            rows.push_back(row);
        }
    }
    return rows;
}

}  // namespace dg::bench
