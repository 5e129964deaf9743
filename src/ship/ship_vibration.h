#pragma once

#include <cstdint>

#include "platform/scene/component.h"
#include "ship/side.h"

namespace dg {

class BaseModule;

// A short buzz when a module attaches (70 ms) and a longer one when one comes off (100 ms).
// It does not look at the vibration setting: only the hit buzz of the modules does.
class ShipVibration : public Component {
    DG_COMPONENT(ShipVibration)
public:
    static constexpr int64_t CONNECTED_MS = 70;
    static constexpr int64_t DISCONNECTED_MS = 100;

    void Start() override;
    void ModuleConnected(BaseModule* module, Side side);
    void ModuleDisconnected(BaseModule* module);
};

}  // namespace dg
