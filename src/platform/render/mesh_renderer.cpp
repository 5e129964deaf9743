/*
 * Builds a shape's world matrix, applying the sub-pose first and the object's transform after it.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/scene/transform.h"

namespace dg {

Matrix4x4 MeshRenderer::ModelMatrix() const {
    return transform().LocalToWorldMatrix() *
           Matrix4x4::TRS(localOffset, localRotation, localScale);
}

}  // namespace dg
