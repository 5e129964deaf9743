#pragma once

#include <cstdint>
#include <string>

#include "progression/i_bonus.h"
#include "progression/world_object.h"

namespace dg {

// Pays its coins (times the income multiplier) to the player.
class MoneyBonus : public WorldObject, public IBonus {
    DG_COMPONENT(MoneyBonus)
public:
    int32_t amount = 10;  // authored: coins before the income multiplier

    void Execute(MainModule& mainModule) override;
    void Collect() override;
    // The popup of the coins actually paid with this multiplier.
    void ShowText(float multiplier);
    static std::string Message(int32_t coins);
};

}  // namespace dg
