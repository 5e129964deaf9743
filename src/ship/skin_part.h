#pragma once

#include <vector>

#include "platform/render/mesh_renderer.h"
#include "platform/scene/component.h"

namespace dg {

// The renderers of a module that take its craft's skin colour (the deck plate), so that a
// skin recolours the hull and leaves the weapons, symbols and level pips as they are.
class SkinPart : public Component {
    DG_COMPONENT(SkinPart)
public:
    std::vector<Ref<MeshRenderer>> renderers;
};

}  // namespace dg
