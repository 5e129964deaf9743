#include "platform/time/routine_scheduler.h"

#include <algorithm>

#include "platform/scene/component.h"

namespace dg {

namespace {
// Frame times are sums of float steps; without a little slack a 0.3 s wait at 60 fps would
// sometimes take 19 frames instead of 18.
constexpr double kWaitSlack = 1e-6;
}  // namespace

RoutineScheduler::~RoutineScheduler() {
    for (auto& s : states_) {
        if (!s->dead && s->top) s->top.destroy();
    }
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    if (!routine.Valid()) return {};
    auto state = std::make_unique<detail::RoutineState>();
    state->id = ++lastId_;
    state->owner = owner;
    state->scheduler = this;
    state->top = routine.Release();
    state->current = state->top;
    state->top.promise().state = state.get();
    if (owner) owner->routineCount_++;
    detail::RoutineState& s = *state;
    states_.push_back(std::move(state));
    RoutineHandle handle{s.id};
    Step(s);
    return handle;
}

void RoutineScheduler::Step(detail::RoutineState& s) {
    s.running = true;
    s.current.resume();
    s.running = false;
    if (s.top.done() || s.stopRequested) Kill(s);
}

void RoutineScheduler::Kill(detail::RoutineState& s) {
    if (s.dead) return;
    if (s.running) {  // stopped from inside itself: finish the step first
        s.stopRequested = true;
        return;
    }
    s.dead = true;
    if (s.owner) s.owner->routineCount_--;
    auto top = std::exchange(s.top, {});
    s.current = {};
    if (top) top.destroy();
    if (resumeDepth_ == 0) Compact();
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!handle) return;
    for (auto& s : states_) {
        if (s->id == handle.id) {
            Kill(*s);
            return;
        }
    }
}

void RoutineScheduler::StopAll(const Component* owner) {
    if (owner && owner->routineCount_ == 0) return;
    resumeDepth_++;  // keep the list still while we walk it
    for (size_t i = 0; i < states_.size(); ++i) {
        if (states_[i]->owner == owner) Kill(*states_[i]);
    }
    resumeDepth_--;
    if (resumeDepth_ == 0) Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    for (const auto& s : states_) {
        if (s->id == handle.id) return !s->dead && !s->stopRequested;
    }
    return false;
}

void RoutineScheduler::ResumeDue() {
    resumeDepth_++;
    const double now = Now();
    const int64_t frame = Frame();
    const size_t count = states_.size();
    for (size_t i = 0; i < count; ++i) {
        detail::RoutineState& s = *states_[i];
        if (s.dead || s.running) continue;
        if (frame < s.wakeFrame || now + kWaitSlack < s.wakeTime) continue;
        Step(s);
    }
    resumeDepth_--;
    if (resumeDepth_ == 0) Compact();
}

void RoutineScheduler::Compact() {
    std::erase_if(states_, [](const auto& s) { return s->dead; });
}

size_t RoutineScheduler::Count() const {
    size_t n = 0;
    for (const auto& s : states_) n += s->dead ? 0 : 1;
    return n;
}

}  // namespace dg
