#include "meta/currency_system.h"

#include <optional>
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

// The balance is changed where it is stored, never written back from here: a balance kept
// in memory and saved whole would drop whatever another writer added in between.
void CurrencySystem::IncreaseMoney(int32_t amount) {
    coins_ = engine().store().AddInt(MONEY_KEY, amount, coins_);
    coinsSession_ = WrappingAdd(coinsSession_, amount);
    OnMoneyCollected.Invoke();
    UpdateMoneyText();
}

bool CurrencySystem::DecreaseMoney(int32_t amount) {
    if (amount < 0) return false;
    SettingsStore& store = engine().store();
    const std::optional<int32_t> left = store.SpendInt(MONEY_KEY, amount, coins_);
    if (!left) {
        coins_ = store.GetInt(MONEY_KEY, coins_);  // what the store holds now
        UpdateMoneyText();
        return false;
    }
    coins_ = *left;
    UpdateMoneyText();
    OnMoneyDecreased.Invoke();
    return true;
}

void CurrencySystem::UpdateMoneyText() {
    if (moneyText) moneyText->text = std::to_string(coins_);
}

}  // namespace dg
