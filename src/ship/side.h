#pragma once

#include <cstdint>

namespace dg {

// Where a module sits relative to the module it attached to.
enum class Side : int32_t {
    UP = 0,     // +z
    DOWN = 1,   // -z
    LEFT = 2,   // -x
    RIGHT = 3,  // +x
    ADDON = 4,  // the layer above
};

}  // namespace dg
