#include "platform/render/animator.h"

#include <algorithm>

namespace dg {

template <typename T>
T* Animator::Find(Params<T>& params, std::string_view name) {
    for (auto& [key, value] : params) {
        if (key == name) return &value;
    }
    return nullptr;
}

template <typename T>
const T* Animator::Find(const Params<T>& params, std::string_view name) {
    for (const auto& [key, value] : params) {
        if (key == name) return &value;
    }
    return nullptr;
}

template <typename T>
void Animator::Set(Params<T>& params, std::string_view name, T value) {
    if (T* slot = Find(params, name)) {
        *slot = value;
        return;
    }
    params.emplace_back(std::string(name), value);
}

bool* Animator::FindTrigger(std::string_view name) {
    for (InlineTrigger& t : triggers_) {
        if (t.used && std::string_view(t.name, t.size) == name) return &t.pending;
    }
    return Find(moreTriggers_, name);
}

void Animator::SetTrigger(std::string_view name) {
    if (bool* pending = FindTrigger(name)) {
        *pending = true;
    } else if (auto free = std::find_if(triggers_.begin(), triggers_.end(),
                                        [](const InlineTrigger& t) { return !t.used; });
               free != triggers_.end() && name.size() <= InlineTrigger::MAX_NAME) {
        std::copy(name.begin(), name.end(), free->name);
        free->size = static_cast<uint8_t>(name.size());
        free->used = true;
        free->pending = true;
    } else {
        moreTriggers_.emplace_back(std::string(name), true);
    }
    lastTrigger_.assign(name);
    ++triggerCount_;
    lastTriggerTime_ = time().timeSinceLevelLoad;
}

void Animator::ResetTrigger(std::string_view name) {
    if (bool* pending = FindTrigger(name)) *pending = false;
}

bool Animator::ConsumeTrigger(std::string_view name) {
    bool* pending = FindTrigger(name);
    if (!pending || !*pending) return false;
    *pending = false;
    return true;
}

void Animator::SetBool(std::string_view name, bool value) {
    Set(bools_, name, value);
}

bool Animator::GetBool(std::string_view name) const {
    const bool* value = Find(bools_, name);
    return value && *value;
}

void Animator::SetFloat(std::string_view name, float value) {
    Set(floats_, name, value);
}

float Animator::GetFloat(std::string_view name) const {
    const float* value = Find(floats_, name);
    return value ? *value : 0.0f;
}

}  // namespace dg
