#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace dg {

// Milliseconds of wall-clock time. Tests and headless runs inject a simulated clock so that
// a run stays reproducible.
using Clock = std::function<int64_t()>;

// Asynchronous delays: "continue in N ms" on the main thread. A continuation belongs to no
// object: it runs even if whoever asked for it is gone, so it must re-check what it touches.
// Continuations still pending when the scene is unloaded are dropped with the scene.
class DelayQueue {
public:
    explicit DelayQueue(Clock clock) : clock_(std::move(clock)) {}

    void After(int64_t milliseconds, std::function<void()> continuation);

    // Runs, in order of due time (then of request), every continuation that is due now.
    // Continuations added while running wait for the next call.
    void RunDue();

    int64_t Now() const { return clock_(); }

private:
    struct Entry {
        int64_t due;
        uint64_t order;
        std::function<void()> fn;
    };
    Clock clock_;
    std::vector<Entry> pending_;
    uint64_t lastOrder_ = 0;
};

}  // namespace dg
