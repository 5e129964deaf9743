#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/scene/component.h"

namespace dg {

// An animation controller reduced to its parameters: triggers and bools by name. There are no
// clips; the program may show a brief reaction to the last trigger, and tests read it back.
class Animator : public Component {
    DG_COMPONENT(Animator)
    DG_LISTED(Animator)
public:
    // Room for the usual few triggers up front, so the first hit in play does not allocate.
    Animator() { pendingTriggers_.reserve(4); }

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
    // A controller has a handful of parameters: flat lists found by name, so setting one that
    // exists (every hit sets a trigger) never allocates.
    template <typename T>
    using Params = std::vector<std::pair<std::string, T>>;
    template <typename T>
    static T* Find(Params<T>& params, std::string_view name);
    template <typename T>
    static const T* Find(const Params<T>& params, std::string_view name);
    template <typename T>
    static void Set(Params<T>& params, std::string_view name, T value);

    Params<bool> pendingTriggers_;
    Params<bool> bools_;
    Params<float> floats_;
    std::string lastTrigger_;
    int triggerCount_ = 0;
    double lastTriggerTime_ = -1.0;
};

}  // namespace dg
