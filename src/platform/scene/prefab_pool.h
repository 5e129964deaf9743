#pragma once

#include "platform/scene/pool.h"
#include "platform/scene/prefab.h"

namespace dg {

// A pool stocked when the scene starts: `count` idle copies of `templ` (none without one).
template <class T>
class PrefabPool : public Pool<T> {
public:
    int count = 0;
    const Prefab* templ = nullptr;  // carries a T on its root

    void Start() override {
        if (templ) this->Create(count, *templ);
    }
};

}  // namespace dg
