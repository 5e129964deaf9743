#pragma once

#include "ship/base_module.h"

namespace dg {

// A module that sits on top of another module (side ADDON, layer 1). Its only side points down
// to its carrier. It builds its side list when it enters the free state, so an addon placed in
// the world must have been freed (or initialised) before a craft can take it.
class BaseAddon : public BaseModule {
    DG_COMPONENT(BaseAddon)
public:
    void Initialize() override;
};

}  // namespace dg
