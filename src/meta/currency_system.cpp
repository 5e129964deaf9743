#include "meta/currency_system.h"

#include <string>

#include "platform/scene/engine.h"
#include "platform/store/settings_store.h"

namespace dg {

namespace {
// Gains are unchecked, so sums may leave the int range; wrap instead of overflowing.
int32_t WrappingAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
}  // namespace

void CurrencySystem::Awake() {
    coins_ = engine().store().GetInt(MONEY_KEY, coins_);
}

void CurrencySystem::Start() {
    UpdateMoneyText();
}

void CurrencySystem::IncreaseMoney(int32_t amount) {
    coins_ = WrappingAdd(coins_, amount);
    coinsSession_ = WrappingAdd(coinsSession_, amount);
    engine().store().SetInt(MONEY_KEY, coins_);
    OnMoneyCollected.Invoke();
    UpdateMoneyText();
}

bool CurrencySystem::DecreaseMoney(int32_t amount) {
    if (amount < 0 || coins_ < amount) return false;
    coins_ -= amount;
    engine().store().SetInt(MONEY_KEY, coins_);
    UpdateMoneyText();
    OnMoneyDecreased.Invoke();
    return true;
}

void CurrencySystem::UpdateMoneyText() {
    if (moneyText) moneyText->text = std::to_string(coins_);
}

}  // namespace dg
