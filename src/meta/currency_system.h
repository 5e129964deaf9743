#pragma once

#include <cstdint>

#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/ui/text.h"

namespace dg {

// The coin balance, kept in the settings store under "Money" and changed there (added to,
// spent from) at every change, plus what this run (this scene load) has earned for the
// game-over statistics.
class CurrencySystem : public Component {
    DG_COMPONENT(CurrencySystem)
public:
    static constexpr const char* MONEY_KEY = "Money";

    // `coins` is the balance a device starts with when nothing is stored yet.
    explicit CurrencySystem(int32_t coins = 0) : coins_(coins) {}

    Event<> OnMoneyDecreased;  // after every successful payment
    Event<> OnMoneyCollected;  // after every gain

    // The interface's coin label; nothing is shown while it is unset.
    Ref<Text> moneyText;

    void Awake() override;
    void Start() override;

    // Gains are not validated: a negative amount lowers the balance and the run's earnings.
    void IncreaseMoney(int32_t amount);
    // Refuses (false, nothing changes, no event) a negative amount or one above the balance.
    bool DecreaseMoney(int32_t amount);
    bool HasMoney(int32_t amount) const { return coins_ >= amount; }
    int32_t GetMoneySession() const { return coinsSession_; }
    int32_t Coins() const { return coins_; }

private:
    void UpdateMoneyText();

    int32_t coins_;
    int32_t coinsSession_ = 0;
};

}  // namespace dg
