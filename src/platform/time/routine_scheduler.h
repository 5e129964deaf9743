#pragma once

#include <memory>
#include <vector>

#include "platform/time/routine.h"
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
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : time_(time) {}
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

    double Now() const { return time_.timeSinceLevelLoad; }
    int64_t Frame() const { return time_.frameCount; }

private:
    void Step(detail::RoutineState& state);
    void Kill(detail::RoutineState& state);
    void Compact();

    const Time& time_;
    std::vector<std::unique_ptr<detail::RoutineState>> states_;
    uint64_t lastId_ = 0;
    int resumeDepth_ = 0;
};

}  // namespace dg
