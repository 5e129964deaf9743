/*
 * Keeps a stat's multiplier in step with the settings store; IncreaseBy stores the new sum before
 * raising the event, so listeners find both values updated.
 */
#include "meta/stat_multiplier.h"

#include "platform/scene/engine.h"
#include "platform/store/settings_store.h"

namespace dg {

void StatMultiplier::Load() {
    multiplier = engine().store().GetFloat(GetTypeName(), multiplier);
}

void StatMultiplier::IncreaseBy(float amount) {
    SettingsStore& store = engine().store();
    const std::string key = GetTypeName();
    multiplier = store.GetFloat(key, multiplier) + amount;
    store.SetFloat(key, multiplier);
    OnMultiplierChanged.Invoke(*this);
}

}  // namespace dg
