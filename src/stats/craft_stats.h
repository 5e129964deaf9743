#pragma once

#include "platform/scene/component.h"
#include "ship/base_module.h"
#include "ship/main_module.h"

namespace dg {

// The stat systems keep every module they were ever told about. A module that drifted away
// and was picked up by another craft now shares that craft's multipliers, so writing through
// it would change a stranger's stats: such entries are passed over, and so are destroyed
// modules (a recomputed stock health would bring a wreck back above zero).
inline bool OnThisCraft(const Component& system, BaseModule* module) {
    if (!module || module->State() == BaseModule::ModuleState::Destroyed) return false;
    MainModule* main = system.GetComponent<MainModule>();
    return !main || module == main || module->SharedStats() == main->SharedStats();
}

}  // namespace dg
