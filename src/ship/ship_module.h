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
    ShipModule(int32_t cellX, int32_t cellY, int32_t cellZ, BaseModule* cellModule)
        : x(cellX), z(cellZ), y(cellY), module(cellModule) {}

    void Set(int32_t cellX, int32_t cellY, int32_t cellZ, BaseModule* cellModule) {
        x = cellX;
        y = cellY;
        z = cellZ;
        module = Ref<BaseModule>(cellModule);
    }

    // Same cell and same module object.
    friend bool operator==(const ShipModule& a, const ShipModule& b) {
        return a.x == b.x && a.z == b.z && a.y == b.y && a.module == b.module;
    }
};

}  // namespace dg
