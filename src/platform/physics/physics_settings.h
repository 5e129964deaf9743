#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace dg {

// Every layer bit set: the default mask of the physics queries.
constexpr int32_t ALL_LAYERS = ~0;

// The 32 physics layers: their names and the symmetric matrix of which layers' colliders
// touch. Every pair collides until told otherwise. Queries ignore the matrix (their mask alone
// decides); contacts obey it. Layer 0 is called "Default"; the others start unnamed.
struct PhysicsSettings {
    static constexpr int LAYER_COUNT = 32;

    PhysicsSettings() {
        names_[0] = "Default";
        collide_.fill(~0u);
    }

    void SetLayerName(int layer, std::string name) {
        if (Valid(layer)) names_[static_cast<size_t>(layer)] = std::move(name);
    }
    // Empty for an unnamed or out-of-range layer.
    const std::string& LayerName(int layer) const {
        static const std::string NONE;
        return Valid(layer) ? names_[static_cast<size_t>(layer)] : NONE;
    }
    // -1 for an empty or unknown name.
    int NameToLayer(std::string_view name) const {
        if (name.empty()) return -1;
        for (int i = 0; i < LAYER_COUNT; ++i) {
            if (names_[static_cast<size_t>(i)] == name) return i;
        }
        return -1;
    }

    void SetLayerCollision(int a, int b, bool collide) {
        if (!Valid(a) || !Valid(b)) return;
        auto set = [&](int row, int col) {
            uint32_t& bits = collide_[static_cast<size_t>(row)];
            bits = collide ? bits | (1u << col) : bits & ~(1u << col);
        };
        set(a, b);
        set(b, a);
    }
    bool LayersCollide(int a, int b) const {
        if (!Valid(a) || !Valid(b)) return false;
        return (collide_[static_cast<size_t>(a)] >> b) & 1u;
    }

private:
    static bool Valid(int layer) { return layer >= 0 && layer < LAYER_COUNT; }

    std::array<std::string, LAYER_COUNT> names_;
    std::array<uint32_t, LAYER_COUNT> collide_{};
};

namespace LayerMask {
// The mask of the named layers. A name no layer carries adds nothing, so a mask built from
// the name of an unnamed layer is empty (unlike 1 << layer).
inline int32_t GetMask(const PhysicsSettings& settings,
                       std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (std::string_view name : names) {
        const int layer = settings.NameToLayer(name);
        if (layer >= 0) mask |= 1u << layer;
    }
    return static_cast<int32_t>(mask);
}
// The mask of one layer number (1 << layer), 0 when out of range.
constexpr int32_t MaskOf(int layer) {
    return layer >= 0 && layer < 32 ? static_cast<int32_t>(1u << layer) : 0;
}
inline bool Contains(int32_t mask, int layer) {
    return layer >= 0 && layer < 32 && ((static_cast<uint32_t>(mask) >> layer) & 1u);
}
}  // namespace LayerMask

}  // namespace dg
