/*
 * Turns the module shop's selection into a module mounted on the craft. SelectModule switches the
 * chosen entry on and starts Load, which waits for the main module and then mounts and connects
 * the choice. Levels come the other way: Start gives the upgrade manager one card and level count
 * per entry, and the manager calls SetModuleLevel with the stored levels. The index in
 * currentModule_ ties these paths together, and a token of zero means that no handler is
 * registered.
 */
#include "progression/start_module_system.h"

#include "meta/shop.h"
#include "platform/physics/box_collider.h"
#include "platform/scene/game_object.h"
#include "progression/upgrade_kit.h"
#include "progression/upgrade_manager.h"
#include "progression/upgrade_system.h"
#include "ship/main_module.h"
#include "ship/upgrade_unit.h"

namespace dg {

void StartModuleSystem::Awake() {
    mainModule_ = GetComponent<MainModule>();
    if (shop && selectToken_ == 0)
        selectToken_ = shop->OnItemSelected.Add([this](int32_t index) { SelectModule(index); });
}

void StartModuleSystem::Start() {
    if (!upgradeManager) return;
    std::vector<const UpgradeData*> cards;
    std::vector<int32_t> levelCounts;
    // Each entry adds to both lists, even with a null card, because Initialize pairs them with its
    // rows by index.
    for (const StartModule& start : startModules) {
        cards.push_back(upgradeKit ? upgradeKit->GetUpgradeByType(start.UpgradeType()) : nullptr);
        // The start module is a copy of its kind's template: its unit has the kind's levels.
        const BaseModule* module = start.Module();
        const UpgradeUnit* unit = module ? module->GetComponent<UpgradeUnit>() : nullptr;
        // Without a unit the count is 1, which Initialize turns into a maximum level of 0, so
        // nothing can be bought.
        levelCounts.push_back(unit ? unit->GetMaxLevel() : 1);
    }
    upgradeManager->Initialize(cards, levelCounts);
}

void StartModuleSystem::OnDestroy() {
    if (shop && selectToken_ != 0) shop->OnItemSelected.Remove(selectToken_);
    selectToken_ = 0;
    if (watched_ && destroyedToken_ != 0) watched_->OnModuleDestroyed.Remove(destroyedToken_);
    destroyedToken_ = 0;
}

BaseModule* StartModuleSystem::Mounted() const {
    if (!mainModule_ || currentModule_ < 0 ||
        currentModule_ >= static_cast<int32_t>(startModules.size()))
        return nullptr;
    BaseModule* chosen = startModules[static_cast<size_t>(currentModule_)].Module();
    const auto& records = mainModule_->Modules();
    // Being selected is not enough: the choice must also be what the main module holds in record
    // 1.
    return records.size() > 1 && records[1].module.get() == chosen ? chosen : nullptr;
}

void StartModuleSystem::SelectModule(int32_t index) {
    // A stored selection the module row no longer has (a shorter list) changes nothing.
    if (index < 0 || index >= static_cast<int32_t>(startModules.size())) return;
    for (const StartModule& start : startModules) {
        if (BaseModule* module = start.Module()) module->gameObject().SetActive(false);
    }
    // Stored before the null test and before Load runs, because Load reads the index after its
    // wait and so mounts the latest choice.
    currentModule_ = index;
    BaseModule* chosen = startModules[static_cast<size_t>(index)].Module();
    if (!chosen) return;
    chosen->gameObject().SetActive(true);
    // An earlier selection may still be waiting in Load; stopping it keeps two loads from
    // mounting.
    StopRoutine(loading_);
    loading_ = StartRoutine(Load());
}

Routine StartModuleSystem::Load() {
    // The reference is tested on each pass, so the wait also ends when the main module goes away.
    while (mainModule_ && !mainModule_->Initialized())
        co_await NextFrame();
    MainModule* main = mainModule_.get();
    const StartModule& start = startModules[static_cast<size_t>(currentModule_)];
    BaseModule* module = start.Module();
    if (!main || !module) co_return;
    UpgradeUnit* unit = module->GetComponent<UpgradeUnit>();
    // The type has to be set before RestrictWhenDone, which finds the card through it.
    if (unit) unit->SetUpgradeType(start.UpgradeType());
    Mount(*module);
    main->ConnectStartModule(*module);
    // The bought levels may have been applied before the mount, so a unit already at its last
    // level is dealt with here.
    if (unit) RestrictWhenDone(*module);
}

void StartModuleSystem::Mount(BaseModule& module) {
    // The core leaves a start module's place, stats and loss to whoever mounts it: it sits on
    // the core's deck, shares the craft's stats and is lost like any other module.
    if (mainModule_) module.SetStats(mainModule_->SharedStats());
    module.SetState(BaseModule::ModuleState::Connected);
    if (module.triggerCollider) module.triggerCollider->SetEnabled(true);
    // Mounting the same module again keeps the existing handler; a second one would report its
    // loss twice.
    if (watched_.get() == &module) return;
    if (watched_ && destroyedToken_ != 0) watched_->OnModuleDestroyed.Remove(destroyedToken_);
    watched_ = &module;
    destroyedToken_ = module.OnModuleDestroyed.Add([core = mainModule_](BaseModule* lost) {
        if (core) core->SideModuleDestroyed(lost);
    });
}

void StartModuleSystem::RestrictWhenDone(const BaseModule& module) {
    const UpgradeUnit* unit = module.GetComponent<UpgradeUnit>();
    // A unit with levels left keeps its card on offer, since the card is then the way to raise it.
    if (!unit || unit->HasUpgrades() || !upgradeKit) return;
    const UpgradeData* card = upgradeKit->GetUpgradeByType(unit->UpgradeType());
    if (!card || !card->onlyUpgrade) return;
    if (auto* upgrades = GetComponent<UpgradeSystem>()) upgrades->SetStartRestrictions(*unit);
}

void StartModuleSystem::UpgradeModule(BaseModule& module, int32_t level) {
    UpgradeUnit* unit = module.GetComponent<UpgradeUnit>();
    if (!unit) return;
    unit->Upgrade(level);
    // Other start modules take their level too, but only the chosen one may affect the cards
    // offered.
    if (currentModule_ >= 0 && currentModule_ < static_cast<int32_t>(startModules.size()) &&
        startModules[static_cast<size_t>(currentModule_)].Module() == &module)
        RestrictWhenDone(module);
}

void StartModuleSystem::SetModuleLevel(const std::string& type, int32_t level) {
    for (const StartModule& start : startModules) {
        if (start.UpgradeType() != type) continue;
        if (BaseModule* module = start.Module()) UpgradeModule(*module, level);
    }
}

}  // namespace dg
