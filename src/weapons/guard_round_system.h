#pragma once

#include <cstdint>

#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "ship/side.h"
#include "weapons/guard_module.h"

namespace dg {

class BaseModule;
class MainModule;

// The other way to drive the guards: their module's rotating body sits at the craft's centre
// and spins, and each guard's body stands half the craft's size out from it. Re-placed half
// a second after every change of shape and every upgrade.
class GuardRoundSystem : public Component {
    DG_COMPONENT(GuardRoundSystem)
public:
    static constexpr int64_t PLACE_DELAY_MS = 500;

    void Awake() override;
    void ModuleConnected(BaseModule* module, Side side);
    void ModuleDisconnected(BaseModule* module);
    void GuardUpgrade();
    // Returns at once; the guards are placed half a second later.
    void UpdateGuardModule();

private:
    void PlaceGuards();

    Ref<MainModule> mainModule_;
    Ref<GuardModule> guardModule_;
};

}  // namespace dg
