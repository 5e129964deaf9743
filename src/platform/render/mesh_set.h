#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/matrix4x4.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/component.h"

namespace dg {

// One shape of a MeshSet: what a MeshRenderer with no material would draw, its sub-pose
// turned into a matrix once.
struct MeshSetShape {
    MeshSetShape(RenderShape shape, Color color, Vector3 localScale = Vector3::One(),
                 Vector3 localOffset = Vector3::Zero(),
                 Quaternion localRotation = Quaternion::Identity(), float emissive = 0.0f)
        : shape(shape),
          color(color),
          emissive(emissive),
          pose(Matrix4x4::TRS(localOffset, localRotation, localScale)) {}

    RenderShape shape;
    Color color;     // alpha below 1 draws see-through
    float emissive;  // 0..1: toward a bright unlit flash
    Matrix4x4 pose;  // shape-to-object, as MeshRenderer's sub-pose gives it
};

using MeshSetShapes = std::shared_ptr<const std::vector<MeshSetShape>>;

// A fixed set of shapes drawn for its object, from a list shared by every copy of a template
// and never changed: a crowd of one kind costs one component per body and one world matrix
// per body, where a MeshRenderer per shape costs a component and a matrix each.
class MeshSet : public Component {
    DG_COMPONENT(MeshSet)
    DG_LISTED(MeshSet)
public:
    MeshSet() = default;
    explicit MeshSet(MeshSetShapes shapes) : shapes(std::move(shapes)) {}

    MeshSetShapes shapes;  // null draws nothing

    // Object-to-world of shape `i`: the object's transform, then the shape's sub-pose.
    Matrix4x4 ModelMatrix(size_t i) const;
};

}  // namespace dg
