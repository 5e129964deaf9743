/*
 * Stores animation parameters by name. TriggerSlot turns a trigger's name into one integer that
 * covers both the inline array and the list in More, and PendingAt and NameAt turn that integer
 * back into storage. Triggers are never removed, so a slot stays valid once given out. Bools and
 * floats live only in the block made on first need, and reading a name that was never set gives
 * false or 0.
 */
#include "platform/render/animator.h"

#include <algorithm>

namespace dg {

namespace {

// `params` is a list of (name, value) pairs, const or not.
template <typename Params>
auto Find(Params& params, std::string_view name) -> decltype(&params.front().second) {
    // The pointer returned aims into the vector, so it is good only until the next insertion.
    for (auto& [key, value] : params) {
        if (key == name) return &value;
    }
    return nullptr;
}

template <typename T>
void Set(std::vector<std::pair<std::string, T>>& params, std::string_view name, T value) {
    if (T* slot = Find(params, name)) {
        *slot = value;
        return;
    }
    params.emplace_back(std::string(name), value);
}

}  // namespace

Animator::More& Animator::MoreParams() {
    if (!more_) more_ = std::make_unique<More>();
    return *more_;
}

int Animator::TriggerSlot(std::string_view name) const {
    for (int i = 0; i < INLINE_TRIGGERS; ++i) {
        const InlineTrigger& t = triggers_[static_cast<size_t>(i)];
        // The inline name has no terminator, so its stored size must bound the comparison.
        if (t.used && std::string_view(t.name, t.size) == name) return i;
    }
    if (!more_) return -1;
    const auto& more = more_->triggers;
    for (size_t i = 0; i < more.size(); ++i) {
        // List slots follow the inline ones: with two inline, the first list entry is slot 2.
        if (more[i].first == name) return INLINE_TRIGGERS + static_cast<int>(i);
    }
    return -1;
}

int Animator::AddTrigger(std::string_view name) {
    // A name of up to 13 bytes takes the first free inline entry; a longer one, or one that finds
    // both taken, goes to the list. Nothing here looks for duplicates, so TriggerSlot must have
    // failed first.
    if (name.size() <= InlineTrigger::MAX_NAME) {
        for (int i = 0; i < INLINE_TRIGGERS; ++i) {
            InlineTrigger& t = triggers_[static_cast<size_t>(i)];
            if (t.used) continue;
            std::copy(name.begin(), name.end(), t.name);
            t.size = static_cast<uint8_t>(name.size());
            t.used = true;
            t.pending = false;
            return i;
        }
    }
    auto& more = MoreParams().triggers;
    more.emplace_back(std::string(name), false);
    return INLINE_TRIGGERS + static_cast<int>(more.size() - 1);
}

bool& Animator::PendingAt(int slot) {
    // The slot must come from TriggerSlot or AddTrigger and not be -1. A list slot implies that
    // more_ exists.
    if (slot < INLINE_TRIGGERS) return triggers_[static_cast<size_t>(slot)].pending;
    return more_->triggers[static_cast<size_t>(slot - INLINE_TRIGGERS)].second;
}

std::string_view Animator::NameAt(int slot) const {
    if (slot < INLINE_TRIGGERS) {
        const InlineTrigger& t = triggers_[static_cast<size_t>(slot)];
        return {t.name, t.size};
    }
    return more_->triggers[static_cast<size_t>(slot - INLINE_TRIGGERS)].first;
}

void Animator::SetTrigger(std::string_view name) {
    int slot = TriggerSlot(name);
    if (slot < 0) slot = AddTrigger(name);
    PendingAt(slot) = true;
    // Kept as a slot, not a view, because growth of the list may move its strings.
    lastTrigger_ = slot;
    ++triggerCount_;
    lastTriggerTime_ = time().timeSinceLevelLoad;
}

std::string_view Animator::LastTrigger() const {
    return lastTrigger_ < 0 ? std::string_view() : NameAt(lastTrigger_);
}

void Animator::ResetTrigger(std::string_view name) {
    if (const int slot = TriggerSlot(name); slot >= 0) PendingAt(slot) = false;
}

bool Animator::ConsumeTrigger(std::string_view name) {
    const int slot = TriggerSlot(name);
    if (slot < 0 || !PendingAt(slot)) return false;
    // Pending is a flag, not a count: two SetTrigger calls before one read give a single true.
    PendingAt(slot) = false;
    return true;
}

void Animator::SetBool(std::string_view name, bool value) {
    Set(MoreParams().bools, name, value);
}

bool Animator::GetBool(std::string_view name) const {
    const More* more = more_.get();
    const bool* value = more ? Find(more->bools, name) : nullptr;
    return value && *value;
}

void Animator::SetFloat(std::string_view name, float value) {
    Set(MoreParams().floats, name, value);
}

float Animator::GetFloat(std::string_view name) const {
    const More* more = more_.get();
    const float* value = more ? Find(more->floats, name) : nullptr;
    return value ? *value : 0.0f;
}

}  // namespace dg
