#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/scene/component.h"

namespace dg {

// An animation controller reduced to its parameters: triggers and bools by name. There are no
// clips; the program may show a brief reaction to the last trigger, and tests read it back.
class Animator : public Component {
    DG_COMPONENT(Animator)
public:
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    // True once after each SetTrigger of that name (the trigger is used up by reading it).
    bool ConsumeTrigger(std::string_view name);
    const std::string& LastTrigger() const { return lastTrigger_; }
    int TriggerCount() const { return triggerCount_; }
    // Scene time of the last SetTrigger (seconds since load), negative before the first.
    double LastTriggerTime() const { return lastTriggerTime_; }

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;

private:
    std::unordered_map<std::string, bool> pendingTriggers_;
    std::unordered_map<std::string, bool> bools_;
    std::unordered_map<std::string, float> floats_;
    std::string lastTrigger_;
    int triggerCount_ = 0;
    double lastTriggerTime_ = -1.0;
};

}  // namespace dg
