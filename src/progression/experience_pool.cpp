#include "progression/experience_pool.h"

#include "platform/scene/scene.h"

namespace dg {

void ExperiencePool::Awake() {
    scene().services().Offer(*this);
    scene().services().Offer<ExperienceDrop>(*this, *this);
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
