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
    _coins = engine().store().GetInt(MONEY_KEY, _coins);
}

void CurrencySystem::Start() {
    UpdateMoneyText();
}

void CurrencySystem::IncreaseMoney(int32_t amount) {
    _coins = WrappingAdd(_coins, amount);
    _coinsSession = WrappingAdd(_coinsSession, amount);
    engine().store().SetInt(MONEY_KEY, _coins);
    OnMoneyCollected.Invoke();
    UpdateMoneyText();
}

bool CurrencySystem::DecreaseMoney(int32_t amount) {
    if (amount < 0 || _coins < amount) return false;
    _coins -= amount;
    engine().store().SetInt(MONEY_KEY, _coins);
    UpdateMoneyText();
    OnMoneyDecreased.Invoke();
    return true;
}

void CurrencySystem::UpdateMoneyText() {
    if (moneyText) moneyText->text = std::to_string(_coins);
}

}  // namespace dg
