#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/color.h"
#include "platform/render/material.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/object.h"
#include "ship/side.h"

namespace dg {

class BaseModule;
class MainModule;
class Shop;

// The skin shop's selection recolours the player's craft: item i gives every material of
// `mainMaterials` and every sprite of `spriteRenderers` the colour `colors[i]`. Sits on the
// main module's object; every module that joins the craft draws its skin parts (SkinPart)
// with the first material until it leaves again, so free modules and the opponents' keep
// their own colours.
class ShipSkinSystem : public Component {
    DG_COMPONENT(ShipSkinSystem)
public:
    Ref<Shop> shop;
    std::vector<SharedMaterial> mainMaterials;
    std::vector<Ref<SpriteRenderer>> spriteRenderers;
    std::vector<Color> colors;

    void Awake() override;
    void OnDestroy() override;

    // An index without a colour changes nothing.
    void SkinSelected(int32_t index);

    void ModuleConnected(BaseModule* module, Side side);
    void ModuleDisconnected(BaseModule* module);

private:
    void Dress(BaseModule& module, const SharedMaterial& material);

    EventToken selectToken_ = 0;
};

}  // namespace dg
