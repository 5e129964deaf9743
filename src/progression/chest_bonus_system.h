#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace dg {

class CurrencySystem;
class UpgradeKit;
class UpgradeSystem;
class WorldObject;

// Turns collected chests into luck wheels. A chest's coins are paid the moment it is
// collected; the chest then waits in a queue until no wheel is opening, no upgrade choice is
// open and the run is not paused, and opens the wheel over the craft's units that can still
// rise a level. The won unit rises one level. A chest that finds no such unit heals the craft
// instead. Sits on the main module's object beside the upgrade system.
class ChestBonusSystem : public Component {
    DG_COMPONENT(ChestBonusSystem)
public:
    static constexpr int SLOTS = 16;  // payloads per wheel

    // Authored.
    int32_t healthAmount = 30;               // percent of each module's stock health
    const UpgradeKit* upgradeKit = nullptr;  // the slots' pictures
    Ref<CurrencySystem> currencySystem;      // null: the scene's

    void Start() override;
    void Update() override;

    void ChestCollected(WorldObject* worldObject);
    // SLOTS payloads drawn from the units that can still rise (the same unit may come up
    // several times) and the picture of each; both empty when no unit can rise.
    std::vector<Component*> GetData(std::vector<std::string>& sprites);
    // The wheel's callback: the won unit rises one level.
    void UpgradeSelected(Component* upgrade);

    bool Opening() const { return opening_; }
    size_t Queued() const { return chests_.size(); }
    int32_t ChestsCollected() const { return chestsCollected_; }
    int32_t HealsGiven() const { return healsGiven_; }

private:
    void OpenChest();

    Ref<UpgradeSystem> upgradeSystem_;
    std::deque<int32_t> chests_;  // the coins of the chests not opened yet, oldest first
    bool opening_ = false;
    int32_t chestsCollected_ = 0;
    int32_t healsGiven_ = 0;
};

}  // namespace dg
