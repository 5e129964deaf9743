/*
 * Keeps a damage listener on the core and on the modules attached to it, and turns damage into
 * camera shake and, for a big hit, a short hold of the game. Start covers what is already mounted,
 * then the craft's events add and remove modules. listened_ pairs a module with its token so that
 * the listener can be taken off again.
 */
#include "ship/hit_feedback.h"

#include <algorithm>

#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "services/camera_controller.h"
#include "services/game_config.h"
#include "ship/craft_listener.h"
#include "ship/main_module.h"

namespace dg {

void HitFeedback::Start() {
    if (MainModule* main = GetComponent<MainModule>()) {
        Listen(*main);
        for (const ShipModule& cell : main->Modules())
            if (BaseModule* module = cell.module.get()) Listen(*module);
        ListenToCraft(*main, *this, &HitFeedback::ModuleConnected,
                      &HitFeedback::ModuleDisconnected);
    }
}

void HitFeedback::OnDestroy() {
    for (auto& [module, token] : listened_)
        if (BaseModule* m = module.get()) m->OnDamageCollected.Remove(token);
    listened_.clear();
}

void HitFeedback::Listen(BaseModule& module) {
    // The core may also stand in its own record list, so a module already known is skipped; a
    // second listener would shake twice for one hit.
    const bool known = std::any_of(listened_.begin(), listened_.end(),
                                   [&](const auto& entry) { return entry.first.get() == &module; });
    if (known) return;
    const Ref<HitFeedback> self(this);
    const Ref<BaseModule> hit(&module);
    const EventToken token = module.OnDamageCollected.Add([self, hit](int32_t amount, int32_t) {
        if (self && hit && amount > 0) self->Hit(*hit, amount);
    });
    listened_.emplace_back(&module, token);
}

void HitFeedback::ModuleConnected(BaseModule* module, Side /*side*/) {
    if (module) Listen(*module);
}

void HitFeedback::ModuleDisconnected(BaseModule* module) {
    std::erase_if(listened_, [&](auto& entry) {
        if (entry.first.get() != module) return !entry.first;
        module->OnDamageCollected.Remove(entry.second);
        return true;
    });
}

void HitFeedback::Hit(const BaseModule& module, int32_t amount) {
    // Losing 5 of 50 gives a share of 0.1 and a shake of 0.35. Zero stock health counts as a full
    // share, which avoids dividing by zero.
    const float share = module.StockHealth() > 0
                            ? static_cast<float>(amount) / static_cast<float>(module.StockHealth())
                            : 1.0f;
    const bool big = share >= BIG_HIT;
    if (CameraController* rig = scene().Service<CameraController>())
        rig->Shake(big ? BIG_SHAKE : SMALL_SHAKE + share);
    if (big) GameConfig::HoldGame(engine(), HIT_STOP);
}

}  // namespace dg
