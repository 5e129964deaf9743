/*
 * Sizes an orb by the experience it carries and, on collection, returns it to the scene's pool for
 * reuse, or just deactivates it when there is no pool.
 */
#include "progression/experience_object.h"

#include "platform/math/mathf.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "progression/experience_pool.h"

namespace dg {

float ExperienceObject::ScaleFor(float experience) {
    // 5 experience gives 1.1; 40 would give 1.8 but is held at 1.3.
    return 1.0f + Mathf::Min(experience / 50.0f, 0.3f);
}

void ExperienceObject::SetLevel(float amount) {
    experience = amount;
    ApplySize();
}

void ExperienceObject::Enable() {
    ApplySize();
}

void ExperienceObject::ApplySize() {
    transform().SetLocalScale(Vector3::One() * ScaleFor(experience));
}

void ExperienceObject::Collect() {
    ExperiencePool* pool = scene().Service<ExperiencePool>();
    if (!pool) {
        gameObject().SetActive(false);
        return;
    }
    // A claimed orb hangs under a craft module, so it is moved out from there to the pool.
    transform().SetParent(&pool->transform(), true);
    pool->Push(this);
}

}  // namespace dg
