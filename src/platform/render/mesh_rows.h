#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/render/mesh_set.h"
#include "platform/scene/component.h"

namespace dg {

// A crowd drawn straight from its owner's arrays: each row draws one of a few looks (shape
// lists shared by every row of a kind, as a MeshSet's) at its own world pose, lit by its
// outline strength and by its last trigger as an Outline and an Animator on a body of its own
// would light it. Owners that move many things each frame (the mobs, the shots) write a row
// where they would have moved an object; a row costs a few dozen bytes and no object.
//
// The rows are drawn while the component's object is visible; that object's own pose is not
// applied (rows are in world space), but an outline above it lights every row.
class MeshRows : public Component {
    DG_COMPONENT(MeshRows)
    DG_LISTED(MeshRows)
public:
    static constexpr uint16_t HIDDEN = 0xffff;

    // The looks a row can take, by index. Set before rows name them; a row naming a look out
    // of range, or a null look, draws nothing.
    std::vector<MeshSetShapes> looks;

    // Makes `rows` rows, all hidden, at the origin, unturned, at scale 1, unlit. Spans taken
    // before are invalid afterwards.
    void Resize(size_t rows);
    size_t Size() const { return looks_.size(); }

    // The rows' state, one entry per row, written by the owner (different rows may be written
    // from different job threads; no row is read while a job writes it: the renderer reads
    // between frames).
    std::span<Vector3> Positions() { return positions_; }
    std::span<Quaternion> Rotations() { return rotations_; }
    std::span<float> Scales() { return scales_; }      // uniform, applied before the look's shapes
    std::span<uint16_t> Looks() { return looks_; }     // index into `looks`, or HIDDEN
    std::span<float> Outlines() { return outlines_; }  // rim strength as Outline's alpha: any value
    // Scene time (seconds since load) of the row's last trigger, negative for none.
    std::span<double> Triggers() { return triggers_; }

    std::span<const Vector3> Positions() const { return positions_; }
    std::span<const Quaternion> Rotations() const { return rotations_; }
    std::span<const float> Scales() const { return scales_; }
    std::span<const uint16_t> Looks() const { return looks_; }
    std::span<const float> Outlines() const { return outlines_; }
    std::span<const double> Triggers() const { return triggers_; }

    // The index of `look` among `looks`, added at the end if it is not there yet; HIDDEN when
    // the list is full.
    uint16_t LookIndex(const MeshSetShapes& look);
    // The shapes row `row` draws, or null (hidden, out of range, or a null look).
    const std::vector<MeshSetShape>* ShapesOf(size_t row) const;
    // Object-to-world of row `row`: its pose and scale (the look's shapes' sub-poses come after).
    Matrix4x4 RowMatrix(size_t row) const;

private:
    std::vector<Vector3> positions_;
    std::vector<Quaternion> rotations_;
    std::vector<float> scales_;
    std::vector<uint16_t> looks_;
    std::vector<float> outlines_;
    std::vector<double> triggers_;
};

}  // namespace dg
