#pragma once

#include "enemies/pool.h"
#include "progression/experience_object.h"

namespace dg {

// The scene's orb pool. The first one created stays the instance.
class ExperiencePool : public Pool<ExperienceObject> {
    DG_COMPONENT(ExperiencePool)
public:
    int count = 0;
    const Prefab* prefab = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace dg
