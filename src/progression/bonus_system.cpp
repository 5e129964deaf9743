/*
 * Listens to the collect system on the same object and applies a collected object's effect to the
 * craft if it is a bonus. The collect system calls the object's Collect only after this listener
 * has returned, so Execute can still read the bonus.
 */
#include "progression/bonus_system.h"

#include "progression/i_bonus.h"
#include "progression/ship_collect_system.h"
#include "progression/world_object.h"
#include "services/sound_service.h"
#include "ship/main_module.h"

namespace dg {

void BonusSystem::Start() {
    mainModule_ = GetComponent<MainModule>();
    if (auto* collect = GetComponent<ShipCollectSystem>()) {
        Ref<BonusSystem> self(this);
        collect->OnObjectCollected.Add([self](WorldObject* o) {
            if (auto* me = self.get()) me->BonusCollected(o);
        });
    }
}

void BonusSystem::BonusCollected(WorldObject* worldObject) {
    // WorldObject and IBonus are unrelated bases, so a runtime cast has to find the bonus side;
    // other pickups give null.
    auto* bonus = dynamic_cast<IBonus*>(worldObject);
    MainModule* main = mainModule_.get();
    if (!bonus || !main) return;
    SoundService::Play(scene(), SoundClips::BONUS);
    bonus->Execute(*main);
}

}  // namespace dg
