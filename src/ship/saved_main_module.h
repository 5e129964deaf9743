#pragma once

#include "platform/scene/component.h"

namespace dg {

// Marks a main module whose craft was assembled in advance: at start the main module adopts
// the pre-placed children and removes this marker.
class SavedMainModule : public Component {
    DG_COMPONENT(SavedMainModule)
};

}  // namespace dg
