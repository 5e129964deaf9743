#pragma once

#include <vector>

#include "enemies/boss_behaviour.h"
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
        std::vector<MobBehaviour*> bodies = Create(count, templ);
        holdsBosses_ = !bodies.empty() && dynamic_cast<BossBehaviour*>(bodies.front()) != nullptr;
        return bodies;
    }
    // True when the template's bodies are bosses: a wave led by it is a boss wave.
    bool HoldsBosses() const { return holdsBosses_; }

private:
    const Prefab* template_ = nullptr;
    bool holdsBosses_ = false;
};

}  // namespace dg
