#pragma once

#include <cstdint>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "ship/module_border.h"
#include "ship/side.h"

namespace dg {

class BaseModule;

// Keeps the border pieces of the craft's modules: a piece shows where no module lies just
// outside its edge. The check runs 100 ms after each change, so every change starts its own
// check and the last one decides.
class ModuleBorderSystem : public Component {
    DG_COMPONENT(ModuleBorderSystem)
public:
    static constexpr int64_t CHECK_DELAY_MS = 100;
    static constexpr float PROBE_RADIUS = 0.25f;

    int32_t mask = 0;  // layers of the craft's modules
    std::vector<Ref<ModuleBorder>> moduleBorders;

    void Awake() override;

    void AddGrid(BaseModule* module, Side side);
    void RemoveGrid(BaseModule* module);
    // Returns at once; the pieces change 100 ms later.
    void CheckGrids();
    // The check itself, in list order.
    void ApplyCheck();

private:
    bool Listed(const ModuleBorder* border) const;
};

}  // namespace dg
