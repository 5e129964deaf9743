#pragma once

#include <string>

#include "platform/scene/component.h"
#include "platform/scene/event.h"

namespace dg {

// A permanent craft-wide multiplier bought in the stat shop. Its value lives in the settings
// store under the concrete stat's class name, so the stats never share a key.
class StatMultiplier : public Component {
public:
    Event<StatMultiplier&> OnMultiplierChanged;  // after every increase

    float multiplier = 1.0f;

    float Multiplier() const { return multiplier; }

    // Reads the stored value under `name`, keeping the current one when nothing is stored.
    void Load(const std::string& name);
    // Adds `amount` to the value stored under `name` (the current one when absent), stores the
    // sum and announces it.
    virtual void IncreaseBy(float amount, const std::string& name);
    // The class name: the stat's settings key and the prefix of its shop keys.
    virtual std::string GetTypeName() const = 0;

    void Awake() override { Load(GetTypeName()); }
};

}  // namespace dg
