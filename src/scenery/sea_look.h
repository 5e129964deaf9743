#pragma once

#include "platform/math/color.h"
#include "platform/scene/component.h"

namespace dg {

// The colours of the sea while its background set is shown: the program paints the water
// with the first active one it meets.
class SeaLook : public Component {
    DG_COMPONENT(SeaLook)
    DG_LISTED(SeaLook)
public:
    Color deepColor{0.04f, 0.26f, 0.33f, 1.0f};
    Color crestColor{0.2f, 0.5f, 0.52f, 1.0f};
};

}  // namespace dg
