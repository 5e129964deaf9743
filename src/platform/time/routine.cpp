#include "platform/time/routine.h"

#include "platform/time/routine_scheduler.h"

namespace dg {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    auto& p = h.promise();
    if (p.continuation) {
        if (p.state) p.state->current = p.continuation;
        return p.continuation;
    }
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    // Game code does not throw; if something does, the routine ends rather than the game.
}

std::coroutine_handle<> Routine::await_suspend(Handle awaiting) noexcept {
    auto& child = handle_.promise();
    child.state = awaiting.promise().state;
    child.continuation = awaiting;
    if (child.state) child.state->current = handle_;
    return handle_;
}

void Wait::await_suspend(Routine::Handle h) const noexcept {
    auto* state = h.promise().state;
    if (!state) return;  // not started through a scheduler: stays suspended
    state->wakeTime = state->scheduler->Now() + static_cast<double>(seconds);
    state->wakeFrame = state->scheduler->Frame() + 1;
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    auto* state = h.promise().state;
    if (!state) return;
    state->wakeTime = 0.0;
    state->wakeFrame = state->scheduler->Frame() + 1;
}

}  // namespace dg
