#include "progression/experience_pool.h"

namespace dg {

Ref<ExperiencePool> ExperiencePool::instance;

void ExperiencePool::Awake() {
    if (!instance) instance = this;
}

void ExperiencePool::Start() {
    if (prefab) Create(count, *prefab);
}

void ExperiencePool::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

}  // namespace dg
