#pragma once

#include "platform/scene/component.h"

namespace dg {

// A border piece: a child of a module on one of its edges, shown while no module lies just
// outside that edge. Its first child marks the outline the orbiting weapons follow.
class ModuleBorder : public Component {
    DG_COMPONENT(ModuleBorder)
};

}  // namespace dg
