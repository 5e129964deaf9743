#pragma once

#include <string>

#include "platform/math/color.h"
#include "platform/render/material.h"
#include "platform/scene/component.h"

namespace dg {

// A flat picture in the world. It lies in the object's local xy plane, facing -z (toward a
// camera that looks down +z at it), one unit across before scaling. The program draws the
// sprite id as a coloured shape: "circle" or "disc" a disc, anything else a square.
class SpriteRenderer : public Component {
    DG_COMPONENT(SpriteRenderer)
    DG_LISTED(SpriteRenderer)
public:
    std::string sprite;
    Color color = Color::White();
    SharedMaterial material;  // tints the colour when set
    bool flipX = false;
    bool flipY = false;

    Color EffectiveColor() const { return material ? color * material->color : color; }
};

}  // namespace dg
