#pragma once

#include <cstdint>

#include "platform/scene/object.h"

namespace dg {

class BaseModule;

// One cell of a craft's grid. Fields are stored x, z, y while the constructor and Set take
// x, y, z. The module is not owned (the scene owns it); a destroyed module reads as none.
struct ShipModule {
    int32_t x = 0;
    int32_t z = 0;
    int32_t y = 0;
    Ref<BaseModule> module;

    ShipModule() = default;
    ShipModule(int32_t x_, int32_t y_, int32_t z_, BaseModule* module_)
        : x(x_), z(z_), y(y_), module(module_) {}

    void Set(int32_t x_, int32_t y_, int32_t z_, BaseModule* module_) {
        x = x_;
        y = y_;
        z = z_;
        module = Ref<BaseModule>(module_);
    }

    // Same cell and same module object.
    friend bool operator==(const ShipModule& a, const ShipModule& b) {
        return a.x == b.x && a.z == b.z && a.y == b.y && a.module == b.module;
    }
};

}  // namespace dg
