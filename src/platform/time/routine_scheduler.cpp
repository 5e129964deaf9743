#include "platform/time/routine_scheduler.h"

#include <algorithm>

#include "platform/assert.h"
#include "platform/scene/component.h"
#include "platform/scene/scene.h"

namespace dg {

namespace {
// Frame times are sums of float steps; without a little slack a 0.3 s wait at 60 fps would
// sometimes take 19 frames instead of 18.
constexpr double WAIT_SLACK = 1e-6;
}  // namespace

namespace detail {

void* AllocateRoutineFrame(std::size_t size, const Component* owner) {
    return RoutineFramePool::Allocate(size, RoutineScheduler::FramesOf(owner));
}

void FreeRoutineFrame(void* frame, std::size_t size) noexcept {
    RoutineFramePool::Free(frame, size);
}

}  // namespace detail

const std::shared_ptr<RoutineFramePool>* RoutineScheduler::FramesOf(const Component* owner) {
    // A component gets its object right after construction; a routine made before that has no
    // scene to draw from.
    if (!owner || !owner->gameObject_) return nullptr;
    return &owner->gameObject_->scene().routines().frames_;
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& s : states_) {
        if (!s->dead && s->top) s->top.destroy();
    }
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    if (!routine.Valid()) return {};
    std::unique_ptr<detail::RoutineState> state;
    if (spare_.empty()) {
        state = std::make_unique<detail::RoutineState>();
        recordsMade_++;
    } else {
        state = std::move(spare_.back());
        spare_.pop_back();
        *state = detail::RoutineState{};
    }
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
    DG_ASSERT(!s.dead && !s.running);  // a routine never resumes itself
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
    // Ended records are swept out once a frame, or sooner when they are most of the list:
    // a crowd of short routines (a blink per hit) must not sweep the whole list per hit.
    ++deadCount_;
    if (resumeDepth_ == 0 && deadCount_ > 32 && 2 * deadCount_ > states_.size()) Compact();
}

detail::RoutineState* RoutineScheduler::Find(uint64_t id) const {
    // The list is in start order, which is id order.
    auto it = std::lower_bound(states_.begin(), states_.end(), id,
                               [](const auto& s, uint64_t key) { return s->id < key; });
    return it != states_.end() && (*it)->id == id ? it->get() : nullptr;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!handle) return;
    if (detail::RoutineState* s = Find(handle.id)) Kill(*s);
}

void RoutineScheduler::StopAll(const Component* owner) {
    if (owner && owner->routineCount_ == 0) return;
    resumeDepth_++;  // keep the list still while we walk it
    for (size_t i = 0; i < states_.size(); ++i) {
        if (states_[i]->owner == owner) Kill(*states_[i]);
    }
    resumeDepth_--;
    if (resumeDepth_ == 0 && deadCount_ > 32 && 2 * deadCount_ > states_.size()) Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    const detail::RoutineState* s = handle ? Find(handle.id) : nullptr;
    return s && !s->dead && !s->stopRequested;
}

void RoutineScheduler::ResumeDue() {
    resumeDepth_++;
    const double now = Now();
    const int64_t frame = Frame();
    const size_t count = states_.size();
    for (size_t i = 0; i < count; ++i) {
        detail::RoutineState& s = *states_[i];
        if (s.dead || s.running) continue;
        if (frame < s.wakeFrame || now + WAIT_SLACK < s.wakeTime) continue;
        Step(s);
    }
    resumeDepth_--;
    if (resumeDepth_ == 0 && deadCount_ > 0) Compact();
}

void RoutineScheduler::Compact() {
    DG_ASSERT(resumeDepth_ == 0);  // nobody is walking the list
    // Keeps the order (ids stay sorted); the records of ended routines go to the spare list.
    size_t kept = 0;
    for (auto& s : states_) {
        if (s->dead) {
            spare_.push_back(std::move(s));
        } else {
            states_[kept++].swap(s);  // that slot is empty by now, or s itself
        }
    }
    states_.resize(kept);
    deadCount_ = 0;
}

size_t RoutineScheduler::Count() const {
    size_t n = 0;
    for (const auto& s : states_)
        n += s->dead ? 0 : 1;
    return n;
}

}  // namespace dg
