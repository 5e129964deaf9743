/*
 * Keeps count of the idle visuals of a kind drawn as rows and leaves other kinds to PrefabPool.
 * Before Start the count is 0, so TakeRow refuses.
 */
#include "weapons/bullet_pool.h"

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace dg {

void BulletPool::Start() {
    if (!DrawnAsRows()) {
        PrefabPool::Start();
        return;
    }
    // A negative count becomes an empty stock.
    stockedRows_ = count > 0 ? count : 0;
    idleRows_ = stockedRows_;
    if (!effect) return;
    // Never shown: it only lends the kind's behaviour to every hit.
    GameObject& copy = scene().Instantiate(*effect);
    copy.transform().SetParent(&transform(), true);
    copy.SetActive(false);
    effect_ = copy.GetComponent<BulletBehaviour>();
}

bool BulletPool::TakeRow() {
    if (!DrawnAsRows() || idleRows_ <= 0) return false;
    --idleRows_;
    return true;
}

void BulletPool::ReturnRow() {
    // The limit keeps surplus returns from adding shots.
    if (DrawnAsRows() && idleRows_ < stockedRows_) ++idleRows_;
}

}  // namespace dg
