#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "app/meshes.h"
#include "platform/math/color.h"
#include "platform/math/matrix4x4.h"
#include "platform/math/vector3.h"

namespace dg {

// One drawn copy of a mesh as the GPU reads it: the model matrix (column-major), the colour
// and the emissive flash. `order` is the place among the frame's see-through instances of its
// mesh, which the far-to-near sort keeps among instances at the same distance; the shader
// never reads it.
struct MeshInstance {
    // Left unset: a batch grown for a walk to fill in (InstanceBatches::Grow) costs no pass
    // over its memory first.
    MeshInstance() {}

    float model[16];
    float color[4];
    float emissive;
    uint32_t order;
    float padding[2];
};
static_assert(sizeof(MeshInstance) == 24 * sizeof(float));

// The CPU side of a frame's drawing: per mesh kind the opaque instances (colour alpha 1) and
// the see-through ones, which SortTransparent puts far to near. Needs no OpenGL, so the
// benchmarks and tests fill it without a window. Once warm it does not allocate.
class InstanceBatches {
public:
    InstanceBatches();

    void Clear();
    // A new instance of `mesh` for the caller to write its matrix into: straight into the
    // array the GPU reads, with nothing copied on the way. Null for a mesh kind out of range.
    // In line: the crowd's walk calls it for every shape.
    float* Add(MeshKind mesh, Color color, float emissive) {
        const int k = static_cast<int>(mesh);
        if (k < 0 || k >= MESH_KIND_COUNT) return nullptr;
        std::vector<MeshInstance>& batch = color.a < 1.0f ? transparent_[k] : opaque_[k];
        MeshInstance& instance = batch.emplace_back();
        Fill(instance, color, emissive, static_cast<uint32_t>(batch.size() - 1));
        return instance.model;
    }
    void Add(MeshKind mesh, const Matrix4x4& model, Color color, float emissive) {
        if (float* m = Add(mesh, color, emissive)) std::copy(model.m, model.m + 16, m);
    }
    // For walks that fill a batch from several threads: its size, then room for instances up
    // to `size` (left unset), each then filled in with At and Fill, and its model matrix.
    size_t Size(MeshKind mesh, bool seeThrough) const { return Batch(mesh, seeThrough).size(); }
    void Grow(MeshKind mesh, bool seeThrough, size_t size) {
        std::vector<MeshInstance>& batch = Batch(mesh, seeThrough);
        if (size > batch.size()) batch.resize(size);
    }
    MeshInstance& At(MeshKind mesh, bool seeThrough, size_t i) {
        return Batch(mesh, seeThrough)[i];
    }
    // All of an instance but its model matrix; `order` is its index in its batch.
    static void Fill(MeshInstance& instance, Color color, float emissive, uint32_t order) {
        instance.color[0] = color.r;
        instance.color[1] = color.g;
        instance.color[2] = color.b;
        instance.color[3] = color.a;
        instance.emissive = emissive;
        instance.order = order;
        instance.padding[0] = instance.padding[1] = 0.0f;
    }

    // Far to near from `eye`; instances at the same distance keep the order they came in.
    void SortTransparent(Vector3 eye);

    const std::vector<MeshInstance>& Opaque(MeshKind mesh) const {
        return opaque_[static_cast<int>(mesh)];
    }
    const std::vector<MeshInstance>& Transparent(MeshKind mesh) const {
        return transparent_[static_cast<int>(mesh)];
    }
    size_t Count() const;

private:
    std::vector<MeshInstance>& Batch(MeshKind mesh, bool seeThrough) {
        return (seeThrough ? transparent_ : opaque_)[static_cast<int>(mesh)];
    }
    const std::vector<MeshInstance>& Batch(MeshKind mesh, bool seeThrough) const {
        return (seeThrough ? transparent_ : opaque_)[static_cast<int>(mesh)];
    }

    std::array<std::vector<MeshInstance>, MESH_KIND_COUNT> opaque_;
    std::array<std::vector<MeshInstance>, MESH_KIND_COUNT> transparent_;
};

}  // namespace dg
