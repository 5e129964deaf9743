#pragma once

#include <string>

#include "platform/scene/object.h"
#include "ship/base_module.h"

namespace dg {

// One start module: the ready module object in the scene (inactive until chosen) and its
// kind identifier, the name of the kind's upgrade card.
struct StartModule {
    Ref<BaseModule> startModule;
    std::string upgradeType;

    BaseModule* Module() const { return startModule.get(); }
    const std::string& UpgradeType() const { return upgradeType; }
};

}  // namespace dg
