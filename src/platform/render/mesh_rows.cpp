#include "platform/render/mesh_rows.h"

namespace dg {

void MeshRows::Resize(size_t rows) {
    positions_.assign(rows, Vector3::Zero());
    rotations_.assign(rows, Quaternion::Identity());
    scales_.assign(rows, 1.0f);
    looks_.assign(rows, HIDDEN);
    outlines_.assign(rows, 0.0f);
    triggers_.assign(rows, -1.0);
}

const std::vector<MeshSetShape>* MeshRows::ShapesOf(size_t row) const {
    if (row >= looks_.size() || looks_[row] >= looks.size()) return nullptr;
    return looks[looks_[row]].get();
}

Matrix4x4 MeshRows::RowMatrix(size_t row) const {
    const float s = scales_[row];
    return Matrix4x4::TRS(positions_[row], rotations_[row], Vector3{s, s, s});
}

}  // namespace dg
