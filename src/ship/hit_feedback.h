#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/object.h"
#include "ship/side.h"

namespace dg {

class BaseModule;

// The player's hits felt on screen: every hit on a module of the craft shakes the camera,
// harder the bigger the share of the module's health it took; a hit of at least BIG_HIT of it
// also holds the game for HIT_STOP seconds. Sits on the main module's object.
class HitFeedback : public Component {
    DG_COMPONENT(HitFeedback)
public:
    static constexpr float BIG_HIT = 0.2f;
    static constexpr float HIT_STOP = 0.07f;
    static constexpr float SMALL_SHAKE = 0.25f;
    static constexpr float BIG_SHAKE = 0.7f;

    void Start() override;
    void OnDestroy() override;
    void Hit(const BaseModule& module, int32_t amount);

private:
    void Listen(BaseModule& module);
    void ModuleConnected(BaseModule* module, Side side);
    void ModuleDisconnected(BaseModule* module);

    std::vector<std::pair<Ref<BaseModule>, EventToken>> listened_;
};

}  // namespace dg
