#pragma once

#include "platform/render/material.h"
#include "platform/scene/component.h"

namespace dg {

class Transform;

// The planet under the sea: it stays under the player's craft at its own height and turns as
// the craft travels, so whatever stands on it rolls past. `speed` is degrees per unit
// travelled (180 / (π × radius) keeps its surface moving with the water).
class PlanetController : public Component {
    DG_COMPONENT(PlanetController)
public:
    Transform* target = nullptr;  // the player's craft; found when the scene starts
    float posy = 0.0f;
    float speed = 1.0f;
    float rollspeed = 1.0f;
    SharedMaterial mat;

    void Start() override;
    void Update() override;
};

}  // namespace dg
