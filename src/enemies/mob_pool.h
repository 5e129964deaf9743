#pragma once

#include <vector>

#include "enemies/mob_behaviour.h"
#include "platform/scene/pool.h"

namespace dg {

// The idle bodies of one mob template (one pool per template of a chapter).
class MobPool : public Pool<MobBehaviour> {
    DG_COMPONENT(MobPool)
public:
    const Prefab* Template() const { return template_; }
    std::vector<MobBehaviour*> Generate(int count, const Prefab& templ) {
        template_ = &templ;
        return Create(count, templ);
    }

private:
    const Prefab* template_ = nullptr;
};

}  // namespace dg
