#pragma once

#include <optional>
#include <vector>

#include "enemies/boss_behaviour.h"
#include "enemies/mob_behaviour.h"
#include "enemies/mob_kind.h"
#include "platform/scene/pool.h"

namespace dg {

// The idle bodies of one mob template (one pool per template of a chapter). The bodies of an
// ordinary kind are no objects: the pool keeps the kind and counts its idle bodies, so it runs
// dry exactly where a pool of copies would.
class MobPool : public Pool<MobBehaviour> {
    DG_COMPONENT(MobPool)
public:
    const Prefab* Template() const { return template_; }
    // `ordinary`: the template's kind when its bodies are plain data (no copies are made).
    // Returns the idle copies, in Pop order (none for an ordinary kind).
    std::vector<MobBehaviour*> Generate(int count, const Prefab& templ,
                                        const MobKind* ordinary = nullptr) {
        template_ = &templ;
        if (ordinary) {
            ordinary_ = *ordinary;
            idleBodies_ += count > 0 ? count : 0;
            return {};
        }
        std::vector<MobBehaviour*> bodies = Create(count, templ);
        holdsBosses_ = !bodies.empty() && dynamic_cast<BossBehaviour*>(bodies.front()) != nullptr;
        return bodies;
    }
    // True when the template's bodies are bosses: a wave led by it is a boss wave.
    bool HoldsBosses() const { return holdsBosses_; }

    // The kind of an ordinary pool; null for a pool of copies.
    const MobKind* Ordinary() const { return ordinary_ ? &*ordinary_ : nullptr; }
    // An ordinary pool's body taken and given back: false when none is idle.
    bool TakeBody() {
        if (idleBodies_ <= 0) return false;
        --idleBodies_;
        return true;
    }
    void ReturnBody() { ++idleBodies_; }

    int IdleCount() const { return ordinary_ ? idleBodies_ : Pool::IdleCount(); }

private:
    const Prefab* template_ = nullptr;
    std::optional<MobKind> ordinary_;
    int idleBodies_ = 0;
    bool holdsBosses_ = false;
};

}  // namespace dg
