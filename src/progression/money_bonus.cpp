/*
 * Hands the authored amount to the collect system, which applies the income multiplier and pays.
 * The popup is a separate step: the collect system calls ShowText on arrival, before Collect
 * destroys the object.
 */
#include "progression/money_bonus.h"

#include <string>

#include "interface/text_pool.h"
#include "platform/math/mathf.h"
#include "platform/scene/scene.h"
#include "progression/ship_collect_system.h"
#include "ship/main_module.h"

namespace dg {

void MoneyBonus::Execute(MainModule& mainModule) {
    if (auto* collect = mainModule.GetComponent<ShipCollectSystem>()) collect->CollectMoney(amount);
}

void MoneyBonus::Collect() {
    scene().Destroy(&gameObject());
}

std::string MoneyBonus::Message(int32_t coins) {
    return "<size=50><color=green>+" + std::to_string(coins) + " COINS</color></size>";
}

void MoneyBonus::ShowText(float multiplier) {
    // Truncated just as CollectMoney does, so text and payment agree: 10 coins at 1.25 show as 12.
    const int32_t coins = Mathf::TruncToInt(static_cast<float>(amount) * multiplier);
    TextPool::ShowPopup(scene(), Message(coins), transform().Position());
}

}  // namespace dg
