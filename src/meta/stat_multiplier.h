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

    // Reads the stored value, keeping the current one when nothing is stored.
    void Load();
    // Adds `amount` to the stored value (the current one when absent), stores the sum and
    // announces it.
    void IncreaseBy(float amount);
    // The class name: the stat's settings key and the suffix of its shop keys.
    std::string GetTypeName() const { return ClassName(); }

    void Awake() override { Load(); }

protected:
    // Only the concrete stats, whose class names are the keys, are components of their own.
    StatMultiplier() = default;
};

}  // namespace dg
