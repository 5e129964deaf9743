#pragma once

#include <cstdint>

#include "platform/math/color.h"
#include "platform/math/matrix4x4.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/render/material.h"
#include "platform/scene/component.h"

namespace dg {

// The simple shapes the program can draw. All are centred on the origin and fit the unit
// cube, so the size is the scale: Box -0.5..0.5; Sphere diameter 1; Cylinder diameter 1,
// height 1 along y; Cone base at y = -0.5, apex at y = +0.5; Quad and Disc lie in xz facing
// +y; Torus is a ring in xz.
enum class RenderShape : uint8_t { Box, Sphere, Cylinder, Cone, Quad, Disc, Torus };

// One shape drawn for its object. The shape sits at a sub-pose relative to the object's
// transform, so an object can carry a plate and a barrel as two renderers.
class MeshRenderer : public Component {
    DG_COMPONENT(MeshRenderer)
    DG_LISTED(MeshRenderer)
public:
    MeshRenderer() = default;
    MeshRenderer(RenderShape shape, Color color, Vector3 localScale = Vector3::One(),
                 Vector3 localOffset = Vector3::Zero(),
                 Quaternion localRotation = Quaternion::Identity())
        : shape(shape),
          color(color),
          localOffset(localOffset),
          localScale(localScale),
          localRotation(localRotation) {}

    RenderShape shape = RenderShape::Box;
    Color color = Color::White();  // alpha below 1 draws see-through
    Vector3 localOffset{};
    Vector3 localScale = Vector3::One();
    Quaternion localRotation = Quaternion::Identity();
    float emissive = 0.0f;  // 0..1: toward a bright unlit flash
    // When set, its colour is used instead of `color`.
    SharedMaterial material;

    Color EffectiveColor() const { return material ? material->color : color; }
    // Object-to-world of the shape: the object's transform, then the sub-pose.
    Matrix4x4 ModelMatrix() const;
};

}  // namespace dg
