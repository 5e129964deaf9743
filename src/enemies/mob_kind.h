#pragma once

#include <utility>
#include <vector>

#include "platform/render/mesh_set.h"

namespace dg {

class Prefab;

// What every body of an ordinary mob kind shares (a body that does nothing each frame and
// has no parts of its own): its pool keeps this and a count instead of copies, and its
// handler draws it as a row of the movement system's MeshRows.
struct MobKind {
    float colliderRadius = 0.5f;
    bool playerDirection = true;
    // Vanishes without an orb on leaving the active box instead of being brought back.
    bool diagonal = false;
    MeshSetShapes look;  // the kind's shapes, standing on y = 0 and facing +z
};

// The ordinary kinds by template; a template not listed here makes its bodies as objects.
class MobKinds {
public:
    void Add(const Prefab* templ, MobKind kind) { kinds_.emplace_back(templ, std::move(kind)); }
    const MobKind* Find(const Prefab* templ) const {
        for (const auto& [t, kind] : kinds_)
            if (t == templ) return &kind;
        return nullptr;
    }

private:
    std::vector<std::pair<const Prefab*, MobKind>> kinds_;
};

}  // namespace dg
