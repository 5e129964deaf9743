#include "meta/stat_multiplier.h"

#include "platform/scene/engine.h"
#include "platform/store/settings_store.h"

namespace dg {

void StatMultiplier::Load(const std::string& name) {
    multiplier = engine().store().GetFloat(name, multiplier);
}

void StatMultiplier::IncreaseBy(float amount, const std::string& name) {
    SettingsStore& store = engine().store();
    multiplier = store.GetFloat(name, multiplier) + amount;
    store.SetFloat(name, multiplier);
    OnMultiplierChanged.Invoke(*this);
}

}  // namespace dg
