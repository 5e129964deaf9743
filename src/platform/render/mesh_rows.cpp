/*
 * Keeps the rows' state in parallel arrays that are always resized together, so one row number
 * indexes them all; a row's look number then leads through the shared look list to its shapes.
 */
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

uint16_t MeshRows::LookIndex(const MeshSetShapes& look) {
    for (size_t k = 0; k < looks.size(); ++k) {
        if (looks[k] == look) return static_cast<uint16_t>(k);
    }
    // 0xffff is taken by HIDDEN, so the highest usable index is 65534 and the list stops growing
    // at 65535 looks.
    if (looks.size() >= HIDDEN) return HIDDEN;
    looks.push_back(look);
    return static_cast<uint16_t>(looks.size() - 1);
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
