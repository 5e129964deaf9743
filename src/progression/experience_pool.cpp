#include "progression/experience_pool.h"

#include "platform/scene/scene.h"

namespace dg {

void ExperiencePool::Awake() {
    scene().services().Offer(*this);
    scene().services().Offer<ExperienceDrop>(*this, *this);
}

void ExperiencePool::Start() {
    if (!templ) return;
    // A pickup's glide home refers to its orb's object: each orb gets its life token now
    // instead of a heap block on its first pickup mid-run.
    for (ExperienceObject* orb : Create(count, *templ))
        orb->gameObject().Token();
}

void ExperiencePool::OnDestroy() {
    scene().services().Remove(*this);
    scene().services().Remove<ExperienceDrop>(*this);
}

void ExperiencePool::Drop(Vector3 position, float experience) {
    ExperienceObject* orb = Pop();
    if (!orb) return;
    orb->SetLevel(experience);
    orb->transform().SetPosition(position);
}

}  // namespace dg
