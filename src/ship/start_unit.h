#pragma once

#include "platform/scene/component.h"

namespace dg {

// Marks a start module (mounted in the main module's cell as the grid's second record).
class StartUnit : public Component {
    DG_COMPONENT(StartUnit)
};

}  // namespace dg
