#pragma once

#include <array>
#include <cstdint>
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

    // The triggers in use have short names and a body sets one or two, so the first few live
    // in the animator itself: setting one in play allocates nothing, and a pooled body holds
    // no heap block for triggers it may never see. Longer names and further triggers go to
    // `moreTriggers_`.
    struct InlineTrigger {
        static constexpr size_t MAX_NAME = 13;
        char name[MAX_NAME];
        uint8_t size;
        bool used;
        bool pending;
    };
    static constexpr size_t INLINE_TRIGGERS = 2;
    bool* FindTrigger(std::string_view name);

    std::array<InlineTrigger, INLINE_TRIGGERS> triggers_{};
    Params<bool> moreTriggers_;
    Params<bool> bools_;
    Params<float> floats_;
    std::string lastTrigger_;
    int triggerCount_ = 0;
    double lastTriggerTime_ = -1.0;
};

}  // namespace dg
