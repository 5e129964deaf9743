/*
 * Composes a shape's world matrix; `shapes` must not be null here.
 */
#include "platform/render/mesh_set.h"

#include "platform/scene/transform.h"

namespace dg {

Matrix4x4 MeshSet::ModelMatrix(size_t i) const {
    return transform().LocalToWorldMatrix() * (*shapes)[i].pose;
}

}  // namespace dg
