#include "platform/render/animator.h"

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

void Animator::SetTrigger(std::string_view name) {
    Set(pendingTriggers_, name, true);
    lastTrigger_.assign(name);
    ++triggerCount_;
    lastTriggerTime_ = time().timeSinceLevelLoad;
}

void Animator::ResetTrigger(std::string_view name) {
    if (bool* pending = Find(pendingTriggers_, name)) *pending = false;
}

bool Animator::ConsumeTrigger(std::string_view name) {
    bool* pending = Find(pendingTriggers_, name);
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
