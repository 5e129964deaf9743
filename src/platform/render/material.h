#pragma once

#include <memory>
#include <string>

#include "platform/math/color.h"
#include "platform/math/vector2.h"

namespace dg {

// Surface settings shared between renderers: every renderer holding the same material changes
// when it changes (recolouring all the pieces of a skin at once).
struct Material {
    std::string name;
    Color color = Color::White();  // main colour
    Vector2 mainTextureOffset{};   // scrolls a pattern; the renderer may ignore it
};

using SharedMaterial = std::shared_ptr<Material>;

inline SharedMaterial MakeMaterial(Color color, std::string name = {}) {
    auto m = std::make_shared<Material>();
    m->name = std::move(name);
    m->color = color;
    return m;
}

}  // namespace dg
