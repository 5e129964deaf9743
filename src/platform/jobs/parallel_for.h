#pragma once

#include <tbb/blocked_range.h>
#include <tbb/global_control.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

#include <utility>

#include "platform/jobs/job_handle.h"
#include "platform/jobs/native_array.h"
#include "platform/jobs/transform_access_array.h"

namespace dg {

// Parallel jobs over transforms and flat arrays (oneTBB underneath).
//
// A job is a plain struct with `void Execute(int index, TransformAccess& transform)` (or
// `void Execute(int index)` for the length-only form), called once per slot, in no particular
// order and from several threads at once. Call Schedule from the main thread, inside a frame
// update; the job has finished when it returns.
//
// Inside Execute a job may read anything that nobody writes meanwhile, and write only its own
// slot: element `index` of its arrays and the transform of slot `index` (through the
// TransformAccess). It must not change the scene: no creating, destroying, activating or
// re-parenting objects, no adding or enabling components, no Ref<T> copies or Events, no
// physics queries, no routines or delays, no logging or random numbers from the engine.
// Writes to distinct transforms from workers are safe because world poses are computed from
// the parents on every read, with no shared cache.

// Slots per task: a slot costs a few nanoseconds, so smaller tasks cost more to hand out
// than to run (the game's arrays of a few hundred run on the calling thread).
inline constexpr int JOB_GRAIN_SIZE = 512;

namespace detail {
// The scene's cached poses (physics queries) are stale after a job moved transforms.
void NoteTransformsMoved(const TransformAccessArray& transforms);
}  // namespace detail

template <class Job>
JobHandle ScheduleParallelFor(TransformAccessArray& transforms, Job& job,
                              JobHandle dependsOn = {}) {
    Complete(dependsOn);
    const int length = transforms.Length();
    // The transforms lie apart in memory: the ones a few slots on are fetched while this one
    // is worked on, or each slot would start by waiting for its transform.
    constexpr int AHEAD = 4;
    tbb::parallel_for(tbb::blocked_range<int>(0, length, JOB_GRAIN_SIZE),
                      [&](const tbb::blocked_range<int>& range) {
                          for (int i = range.begin(); i != range.end(); ++i) {
                              if (i + AHEAD < range.end())
                                  __builtin_prefetch(transforms[i + AHEAD]);
                              TransformAccess access(transforms[i]);
                              job.Execute(i, access);
                          }
                      });
    detail::NoteTransformsMoved(transforms);
    return {};
}

template <class Job>
JobHandle ScheduleParallelFor(int length, Job& job, JobHandle dependsOn = {}) {
    Complete(dependsOn);
    tbb::parallel_for(tbb::blocked_range<int>(0, length > 0 ? length : 0, JOB_GRAIN_SIZE),
                      [&](const tbb::blocked_range<int>& range) {
                          for (int i = range.begin(); i != range.end(); ++i)
                              job.Execute(i);
                      });
    return {};
}

// A cap on the threads jobs use: jobs scheduled inside Run use at most `threads` threads,
// the calling one included (1 = run on the caller only). For benchmarks and tests. While it
// lives the whole process is held to that many threads, as on a machine with that many
// cores: otherwise the pool's other workers would still wake, spin and go back to sleep
// on every parallel job, costing the capped ones time they would not lose there.
class JobWorkers {
public:
    explicit JobWorkers(int threads)
        : cap_(tbb::global_control::max_allowed_parallelism, threads > 0 ? threads : 1),
          arena_(threads > 0 ? threads : 1) {}
    template <class Fn>
    void Run(Fn&& fn) {
        arena_.execute(std::forward<Fn>(fn));
    }
    // Threads available to jobs outside any JobWorkers.
    static int DefaultCount() { return tbb::this_task_arena::max_concurrency(); }

private:
    tbb::global_control cap_;
    tbb::task_arena arena_;
};

}  // namespace dg
