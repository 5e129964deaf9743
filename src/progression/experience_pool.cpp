#include "progression/experience_pool.h"

#include "platform/scene/scene.h"

namespace dg {

void ExperiencePool::Awake() {
    scene().services().Offer(*this);
}

void ExperiencePool::Start() {
    if (prefab) Create(count, *prefab);
}

void ExperiencePool::OnDestroy() {
    scene().services().Remove(*this);
}

}  // namespace dg
