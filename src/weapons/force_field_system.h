#pragma once

#include <cstdint>
#include <vector>

#include "platform/physics/trigger_rows.h"

#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/prefab.h"
#include "ship/side.h"
#include "weapons/force_field_module.h"
#include "weapons/force_field_unit_data.h"

namespace dg {

class BaseModule;
class MainModule;

// Makes every edge module of the craft an emitter of the force field: half a second after each
// change of shape, emitters are kept for modules still on the edge, made for new ones and
// dropped for enclosed ones. On the field's period every mob within its radius of an emitter
// is hurt and pushed away (a mob near two emitters twice).
class ForceFieldSystem : public Component {
    DG_COMPONENT(ForceFieldSystem)
public:
    static constexpr int64_t REBUILD_DELAY_MS = 500;
    static constexpr int SEARCH_CAPACITY = 70;

    // Authored.
    int32_t mask = 0;                        // layers searched for mobs
    const Prefab* forceParticles = nullptr;  // the field effect copied onto every emitter

    void Awake() override;
    void Start() override;
    void Update() override;

    void ModuleConnected(BaseModule* module, Side side);
    void ModuleDisconnected(BaseModule* module);
    // Returns at once; the emitters change half a second later.
    void CreateForces();

    const std::vector<ForceFieldUnitData>& Emitters() const { return modules_; }
    ForceFieldModule* CurrentModule() const { return forceFieldModule_.get(); }

private:
    void RebuildEmitters();
    void ClearEmitters();

    std::vector<ForceFieldUnitData> modules_;
    std::vector<PhysicsHit> hits_;
    float timer_ = 0.0f;
    Ref<MainModule> mainModule_;
    Ref<ForceFieldModule> forceFieldModule_;
};

}  // namespace dg
