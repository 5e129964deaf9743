#pragma once

#include <cstdint>

#include "interface/module_status_ui.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace dg {

class BaseModule;

// A module's feedback: its health bar shows for 3 s after each hit it survives (a new hit
// restarts the 3 s), and when the module is lost the bar goes and an explosion from the
// scene's pool takes its place.
class ModuleStatusTracker : public Component {
    DG_COMPONENT(ModuleStatusTracker)
public:
    static constexpr float SHOW_SECONDS = 3.0f;

    Ref<ModuleStatusUI> moduleStatusUI;  // found among the children when the scene starts

    void Start() override;
    void DamageCollected(int32_t amount, int32_t health);
    void Explode(BaseModule* module);

private:
    Routine ActivateUI();
    void ShowBar(bool visible);
};

}  // namespace dg
