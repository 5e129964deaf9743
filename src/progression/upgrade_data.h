#pragma once

#include <string>

#include "platform/scene/prefab.h"

namespace dg {

// One upgrade card of the kit. `Name` is the kind identifier shared with the units of that
// kind and the card's title; the card named "Heal" heals instead of placing a module.
struct UpgradeData {
    static constexpr const char* HEAL = "Heal";

    bool onlyUpgrade = false;  // the kind exists at most once on the craft
    std::string name;
    std::string description;
    const Prefab* raftTemplate = nullptr;  // the module the card places; none for heal
    std::string picture;                   // sprite id
};

}  // namespace dg
