#pragma once

#include "progression/world_object.h"

namespace dg {

// An experience orb: carries the experience of the mob that dropped it and grows with it,
// from 1 to 1.3 times its template's size (15 experience reaches the largest).
class ExperienceObject : public WorldObject {
    DG_COMPONENT(ExperienceObject)
public:
    float experience = 1.0f;

    float Experience() const { return experience; }
    // The pool activates the orb before its dropper sets the experience, so the size is
    // applied here too, not only on enable.
    void SetLevel(float experience);

    void Enable() override;
    void Collect() override;

    static float ScaleFor(float experience);

private:
    void ApplySize();
};

}  // namespace dg
