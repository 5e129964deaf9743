#pragma once

#include "enemies/experience_drop.h"
#include "platform/scene/prefab_pool.h"
#include "progression/experience_object.h"

namespace dg {

// The scene's orb pool, and where dying mobs drop their experience. The first one created
// stays the scene's.
class ExperiencePool : public PrefabPool<ExperienceObject>, public ExperienceDrop {
    DG_COMPONENT(ExperiencePool)
public:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Drop(Vector3 position, float experience) override;
};

}  // namespace dg
