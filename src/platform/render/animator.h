#pragma once

#include <array>
#include <cstdint>
#include <memory>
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
    // Empty before the first SetTrigger.
    std::string_view LastTrigger() const;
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

    // Every pooled mob body has an animator and sets one short trigger at most, so the first
    // few triggers live in the animator itself (setting one in play allocates nothing) and
    // the rest is a block made on first use: bools, floats (only the menus' animators have
    // them), longer trigger names and triggers past the inline ones.
    struct InlineTrigger {
        static constexpr size_t MAX_NAME = 13;
        char name[MAX_NAME];
        uint8_t size;
        bool used;
        bool pending;
    };
    static constexpr int INLINE_TRIGGERS = 2;
    struct More {
        Params<bool> triggers;
        Params<bool> bools;
        Params<float> floats;
    };
    // A trigger's slot: the inline one, or INLINE_TRIGGERS + its place on More's list.
    int TriggerSlot(std::string_view name) const;
    int AddTrigger(std::string_view name);
    bool& PendingAt(int slot);
    std::string_view NameAt(int slot) const;
    More& MoreParams();

    std::array<InlineTrigger, INLINE_TRIGGERS> triggers_{};
    std::unique_ptr<More> more_;
    int triggerCount_ = 0;
    int lastTrigger_ = -1;  // its slot, -1 before the first
    double lastTriggerTime_ = -1.0;
};

}  // namespace dg
