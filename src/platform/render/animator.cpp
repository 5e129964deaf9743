#include "platform/render/animator.h"

namespace dg {

void Animator::SetTrigger(std::string_view name) {
    pendingTriggers_[std::string(name)] = true;
    lastTrigger_ = std::string(name);
    ++triggerCount_;
    lastTriggerTime_ = time().timeSinceLevelLoad;
}

void Animator::ResetTrigger(std::string_view name) {
    if (auto it = pendingTriggers_.find(std::string(name)); it != pendingTriggers_.end())
        it->second = false;
}

bool Animator::ConsumeTrigger(std::string_view name) {
    auto it = pendingTriggers_.find(std::string(name));
    if (it == pendingTriggers_.end() || !it->second) return false;
    it->second = false;
    return true;
}

void Animator::SetBool(std::string_view name, bool value) {
    bools_[std::string(name)] = value;
}

bool Animator::GetBool(std::string_view name) const {
    auto it = bools_.find(std::string(name));
    return it != bools_.end() && it->second;
}

void Animator::SetFloat(std::string_view name, float value) {
    floats_[std::string(name)] = value;
}

float Animator::GetFloat(std::string_view name) const {
    auto it = floats_.find(std::string(name));
    return it != floats_.end() ? it->second : 0.0f;
}

}  // namespace dg
