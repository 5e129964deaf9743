#pragma once

#include <vector>

#include "platform/scene/object.h"
#include "ship/side.h"
#include "ship/unit_upgrade_type.h"
#include "weapons/around_move_controller.h"
#include "weapons/guard.h"
#include "weapons/guard_module.h"

namespace dg {

class BaseModule;
class MainModule;

// Sends the guards of the craft's guard module clockwise along the craft's outline, rebuilt
// after every change of shape and every upgrade of the module. Without a guard module the
// last guards keep going along the last outline.
class GuardSystem : public AroundMoveController {
    DG_COMPONENT(GuardSystem)
public:
    void Awake() override;
    void ModuleConnected(BaseModule* module, Side side);
    void ModuleDisconnected(BaseModule* module);
    void GuardUpgrade(const UpgradeParams& param);
    void SetupGuards();

    GuardModule* CurrentModule() const { return guardModule_.get(); }

private:
    Ref<MainModule> mainModule_;
    Ref<GuardModule> guardModule_;
    std::vector<Ref<Guard>> guards_;
};

// The craft's centre for its orbiting weapons: the camera target among the children of
// `owner`'s object (it sits at the middle of the grid).
Transform* CraftCentre(const Component& owner);

}  // namespace dg
