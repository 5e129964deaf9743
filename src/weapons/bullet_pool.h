#pragma once

#include "platform/render/mesh_set.h"
#include "platform/scene/object.h"
#include "platform/scene/prefab_pool.h"
#include "weapons/bullet_behaviour.h"

namespace dg {

// The idle visuals of one bullet kind, made when the scene starts. A kind drawn as rows (its
// `look` set) makes no copy per visual: the bullet system draws its shots as rows of that
// look, and the pool only counts its `count` visuals, so a shot is refused exactly where an
// empty pool of copies refused it. Such a kind's effect on a hit, if any, is one idle copy of
// `effect`, told of every hit at the shot's point. Without a look, `templ` and `count` give
// `count` copies as any PrefabPool does.
class BulletPool : public PrefabPool<BulletBehaviour> {
    DG_COMPONENT(BulletPool)
public:
    MeshSetShapes look;              // set: the kind is drawn as rows of this look
    const Prefab* effect = nullptr;  // rows only: carries the kind's behaviour; null: plain

    void Start() override;

    bool DrawnAsRows() const { return look != nullptr; }
    // Rows only: takes one of the idle visuals; false when none is left (or not started).
    bool TakeRow();
    // Rows only: a visual comes back (never past the stock it started with).
    void ReturnRow();
    // The visuals left to hand out, copies or rows.
    int IdleVisuals() const { return DrawnAsRows() ? idleRows_ : IdleCount(); }
    // Rows only: the copy that adds the kind's effect; null for a plain kind.
    BulletBehaviour* Effect() const { return effect_.get(); }

private:
    int idleRows_ = 0;
    int stockedRows_ = 0;
    Ref<BulletBehaviour> effect_;
};

}  // namespace dg
