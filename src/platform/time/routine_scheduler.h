#pragma once

#include <memory>
#include <vector>

#include "platform/time/routine.h"
#include "platform/time/routine_frame_pool.h"
#include "platform/time/time.h"

namespace dg {

class Component;

namespace detail {
struct RoutineState {
    uint64_t id = 0;
    Component* owner = nullptr;
    RoutineScheduler* scheduler = nullptr;
    Routine::Handle top;      // owned: destroying it destroys the awaited children too
    Routine::Handle current;  // innermost routine, the one to resume
    double wakeTime = 0.0;
    int64_t wakeFrame = 0;
    bool running = false;
    bool stopRequested = false;
    bool dead = false;
};
}  // namespace detail

// Runs the routines of one scene. Not thread-safe: routines live on the main thread.
//
// It owns the scene's routine frame pool and keeps the records of ended routines for reuse,
// so a warm scene starts and ends routines without heap allocations.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time)
        : time_(time), frames_(std::make_shared<RoutineFramePool>()) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the first step at once. Returns a handle even when the routine ends in that step.
    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component* owner);
    bool IsRunning(RoutineHandle handle) const;

    // Resumes every routine whose wait is over. Routines started during the pass first
    // resume in a later frame.
    void ResumeDue();

    size_t Count() const;

    // For benchmarks and tests. Heap allocations made for this scene's routines so far (frame
    // chunks, oversized frames, routine records; list growth aside): flat once warm.
    size_t HeapAllocations() const { return frames_->HeapAllocations() + recordsMade_; }
    // Frames of live or not yet started routines that came from the pool.
    size_t FramesInUse() const { return frames_->BlocksInUse(); }

    double Now() const { return time_.timeSinceLevelLoad; }
    int64_t Frame() const { return time_.frameCount; }

private:
    friend void* detail::AllocateRoutineFrame(std::size_t size, const Component* owner);
    static const std::shared_ptr<RoutineFramePool>* FramesOf(const Component* owner);

    void Step(detail::RoutineState& state);
    void Kill(detail::RoutineState& state);
    void Compact();
    detail::RoutineState* Find(uint64_t id) const;

    const Time& time_;
    // Shared with every frame taken from it: a routine made but never started may be
    // destroyed after the scene.
    std::shared_ptr<RoutineFramePool> frames_;
    std::vector<std::unique_ptr<detail::RoutineState>> states_;  // in id order
    std::vector<std::unique_ptr<detail::RoutineState>> spare_;   // ended, ready for reuse
    size_t recordsMade_ = 0;
    uint64_t lastId_ = 0;
    int resumeDepth_ = 0;
    size_t deadCount_ = 0;  // ended records still in states_
};

}  // namespace dg
