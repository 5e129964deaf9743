/*
 * A chest passes through two stages: ChestCollected pays its coins and queues the amount, and
 * Update later opens the queued chests one at a time. OpenChest raises opening_, draws the
 * payloads with GetData and hands them to the luck wheel, whose callback UpgradeSelected levels
 * the unit and lowers the flag. When there is nothing to upgrade or no wheel, the chest is settled
 * within the same call and the next one can open on a later frame.
 */
#include "progression/chest_bonus_system.h"

#include "interface/global_ui.h"
#include "interface/luck_wheel.h"
#include "interface/text_pool.h"
#include "meta/currency_system.h"
#include "meta/income_multiplier.h"
#include "platform/math/mathf.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/services/random.h"
#include "progression/chest_object.h"
#include "progression/heal_bonus.h"
#include "progression/ship_collect_system.h"
#include "progression/upgrade_kit.h"
#include "progression/upgrade_system.h"
#include "services/game_config.h"
#include "ship/main_module.h"
#include "ship/upgrade_unit.h"

namespace dg {

void ChestBonusSystem::Start() {
    upgradeSystem_ = GetComponent<UpgradeSystem>();
    if (auto* collect = GetComponent<ShipCollectSystem>()) {
        Ref<ChestBonusSystem> self(this);
        collect->OnObjectCollected.Add([self](WorldObject* o) {
            if (auto* me = self.get()) me->ChestCollected(o);
        });
    }
}

void ChestBonusSystem::ChestCollected(WorldObject* worldObject) {
    auto* chest = dynamic_cast<ChestObject*>(worldObject);
    if (!chest) return;
    const IncomeMultiplier* income = GetComponent<IncomeMultiplier>();
    const float multiplier = income ? income->Multiplier() : 1.0f;
    // GetCoins rolls anew on each call, so it is asked once and the product kept: the wheel
    // receives the same number that was paid. A roll of 35 with a multiplier of 1.5 makes 52.5,
    // paid as 52.
    const int32_t coins = Mathf::TruncToInt(multiplier * static_cast<float>(chest->GetCoins()));
    CurrencySystem* currency =
        currencySystem ? currencySystem.get() : scene().FindObjectOfType<CurrencySystem>();
    if (currency) currency->IncreaseMoney(coins);
    // Queued even when no currency system was found, so the chest still gets its wheel.
    chests_.push_back(coins);
    ++chestsCollected_;
}

void ChestBonusSystem::Update() {
    if (opening_ || chests_.empty()) return;
    const UpgradeSystem* upgrades = upgradeSystem_.get();
    if (upgrades && upgrades->InUpgrading()) return;
    // Paused by something else (the pause menu, the end of the run): the wheel would open
    // under it, and closing the menu would run the game with the wheel on screen.
    if (GameConfig::Pause(engine())) return;
    OpenChest();
}

void ChestBonusSystem::OpenChest() {
    const int32_t coins = chests_.front();
    chests_.pop_front();
    // Raised before any of the paths below can lower it. UpgradeSelected may run inside this very
    // call, and raising the flag after that would hold back the remaining chests for good.
    opening_ = true;
    std::vector<std::string> sprites;
    const std::vector<Component*> data = GetData(sprites);
    // Empty when the upgrade system is absent as well as when it offers no units.
    if (data.empty()) {
        if (auto* main = GetComponent<MainModule>()) main->RecoverShipBy(healthAmount);
        TextPool::ShowPopup(scene(), HealBonus::MESSAGE, transform().Position());
        ++healsGiven_;
        opening_ = false;
        return;
    }
    const GlobalUI* ui = scene().Service<GlobalUI>();
    LuckWheel* wheel = ui ? ui->luckWheel.get() : nullptr;
    if (!wheel) {
        // No wheel to show: the chest still pays out, with the first slot's unit.
        UpgradeSelected(data.front());
        return;
    }
    // The callback runs after this call has ended, so it goes through a Ref and does nothing if
    // the component is gone by then.
    Ref<ChestBonusSystem> self(this);
    wheel->Initialize(data, sprites, coins, [self](Component* won) {
        if (auto* me = self.get()) me->UpgradeSelected(won);
    });
}

// Draws with replacement, so a single upgradable unit fills all the slots. The two lists run in
// parallel: sprites[i] is the picture of data[i].
std::vector<Component*> ChestBonusSystem::GetData(std::vector<std::string>& sprites) {
    sprites.clear();
    const UpgradeSystem* upgrades = upgradeSystem_.get();
    if (!upgrades) return {};
    const std::vector<UpgradeUnit*> units = upgrades->GetUpgradeUnits();
    if (units.empty()) return {};
    std::vector<Component*> data;
    Random& random = engine().random();
    for (int i = 0; i < SLOTS; ++i) {
        UpgradeUnit* unit =
            units[static_cast<size_t>(random.Range(0, static_cast<int32_t>(units.size())))];
        data.push_back(unit);
        const UpgradeData* card =
            upgradeKit ? upgradeKit->GetUpgradeByType(unit->UpgradeType()) : nullptr;
        // A unit without a card still pushes an empty string; skipping it would shift the later
        // pictures onto the wrong units.
        sprites.push_back(card ? card->picture : std::string());
    }
    return data;
}

void ChestBonusSystem::UpgradeSelected(Component* upgrade) {
    // The unit may have left the craft while the wheel was open: the chest is then spent.
    auto* unit = dynamic_cast<UpgradeUnit*>(upgrade);
    if (UpgradeSystem* upgrades = upgradeSystem_.get(); unit && upgrades)
        upgrades->UpgradeUnit(*unit);
    // Lowered even when no unit was upgraded, otherwise Update would not open another chest.
    opening_ = false;
}

}  // namespace dg
