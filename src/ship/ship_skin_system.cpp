/*
 * Applies the selected shop colour to the craft's shared materials and sprites, and swaps the
 * material on modules' skin parts as they join or leave. Because modules share the first material,
 * a later selection reaches them without dressing them again.
 */
#include "ship/ship_skin_system.h"

#include "meta/shop.h"
#include "platform/scene/game_object.h"
#include "ship/craft_listener.h"
#include "ship/main_module.h"
#include "ship/skin_part.h"

namespace dg {

void ShipSkinSystem::Awake() {
    // A token of 0 means not subscribed, which keeps a repeated call from adding a second handler.
    if (shop && selectToken_ == 0)
        selectToken_ = shop->OnItemSelected.Add([this](int32_t index) { SkinSelected(index); });
    if (auto* main = GetComponent<MainModule>()) {
        ListenToCraft<ShipSkinSystem>(*main, *this, &ShipSkinSystem::ModuleConnected,
                                      &ShipSkinSystem::ModuleDisconnected);
        // The main module is dressed here directly; without any materials its skin parts get null.
        Dress(*main, mainMaterials.empty() ? nullptr : mainMaterials.front());
    }
}

void ShipSkinSystem::OnDestroy() {
    if (shop && selectToken_ != 0) shop->OnItemSelected.Remove(selectToken_);
    selectToken_ = 0;
}

void ShipSkinSystem::SkinSelected(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(colors.size())) return;
    const Color color = colors[static_cast<size_t>(index)];
    for (const SharedMaterial& material : mainMaterials) {
        if (material) material->color = color;
    }
    for (const Ref<SpriteRenderer>& sprite : spriteRenderers) {
        if (sprite) sprite->color = color;
    }
}

void ShipSkinSystem::Dress(BaseModule& module, const SharedMaterial& material) {
    for (SkinPart* part : module.gameObject().GetComponentsInChildren<SkinPart>(true)) {
        for (const Ref<MeshRenderer>& renderer : part->renderers) {
            if (renderer) renderer->material = material;
        }
    }
}

void ShipSkinSystem::ModuleConnected(BaseModule* module, Side /*side*/) {
    if (module && !mainMaterials.empty()) Dress(*module, mainMaterials.front());
}

void ShipSkinSystem::ModuleDisconnected(BaseModule* module) {
    // Taking the shared material away keeps later selections from recolouring a module that has
    // left.
    if (module) Dress(*module, nullptr);
}

}  // namespace dg
