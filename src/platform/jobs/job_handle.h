#pragma once

namespace dg {

// What a scheduled job gives back, to wait for it or to make another job run after it.
//
// Jobs here run to completion inside the call that schedules them (on the worker pool, the
// calling thread helping), so by the time a handle exists its job is done: Complete is cheap,
// and a job scheduled with `dependsOn` always runs after that job. The schedule-then-complete
// shape is kept so that callers are written as if jobs ran in the background.
struct JobHandle {
    void Complete() const {}
};

inline void Complete(JobHandle handle) {
    handle.Complete();
}

}  // namespace dg
