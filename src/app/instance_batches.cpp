#include "app/instance_batches.h"

#include <algorithm>

namespace dg {

namespace {
constexpr size_t INITIAL_INSTANCES = 1024;
}  // namespace

InstanceBatches::InstanceBatches() {
    for (int k = 0; k < MESH_KIND_COUNT; ++k) {
        opaque_[k].reserve(INITIAL_INSTANCES);
        transparent_[k].reserve(INITIAL_INSTANCES / 4);
    }
}

void InstanceBatches::Clear() {
    for (auto& batch : opaque_)
        batch.clear();
    for (auto& batch : transparent_)
        batch.clear();
}

void InstanceBatches::SortTransparent(Vector3 eye) {
    const auto distance = [eye](const MeshInstance& i) {
        const float dx = i.model[12] - eye.x, dy = i.model[13] - eye.y, dz = i.model[14] - eye.z;
        return dx * dx + dy * dy + dz * dz;
    };
    for (auto& batch : transparent_) {
        // The arrival order breaks ties: a plain sort would order equal distances (the two
        // spheres of one explosion) by how the scene happened to list their objects.
        std::sort(batch.begin(), batch.end(), [&](const MeshInstance& a, const MeshInstance& b) {
            const float da = distance(a), db = distance(b);
            return da > db || (da == db && a.order < b.order);
        });
    }
}

size_t InstanceBatches::Count() const {
    size_t n = 0;
    for (const auto& batch : opaque_)
        n += batch.size();
    for (const auto& batch : transparent_)
        n += batch.size();
    return n;
}

}  // namespace dg
