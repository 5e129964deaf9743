#pragma once

#include <cstdint>

#include "platform/scene/component.h"
#include "platform/scene/event.h"

namespace dg {

class MainModule;

// Marks a craft other than the player's (or a boss) for an arrow at the screen's edge. On a
// craft it sits next to the MainModule and follows its module count; a boss has no main
// module and keeps the count at 1. The arrow lives while this component is enabled and its
// craft stands: a pooled boss body takes it back each time it returns to the water.
class Pointer : public Component {
    DG_COMPONENT(Pointer)
public:
    bool isBoss = false;
    int32_t modulesCount = 1;  // as shown: the main module itself and its connected modules

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Show();
    void Hide();
    void Count(int32_t delta);

    Ref<MainModule> main_;
    EventToken connected_{}, disconnected_{}, destroyed_{};
    bool started_ = false;
    bool shipDestroyed_ = false;
};

}  // namespace dg
