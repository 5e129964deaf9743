#include "content/item_shop_setup.h"

#include "content/module_prefabs.h"
#include "content/progression_prefabs.h"
#include "content/stat_shop.h"
#include "content/weapon_prefabs.h"
#include "meta/currency_system.h"
#include "meta/shop.h"
#include "meta/shop_analytics.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "progression/start_module_system.h"
#include "progression/upgrade_manager.h"
#include "ship/main_module.h"
#include "ship/ship_skin_system.h"
#include "ship/skin_part.h"
#include "ship/start_unit.h"

namespace dg {

namespace {

// A start module stands on the core's deck, in the core's own cell, drawn smaller so that the
// core's deck still shows around it. Only its looks shrink: the module's own scale sets its
// side vectors.
constexpr Vector3 DECK{0.0f, 0.9f, 0.0f};
constexpr float LOOK_SCALE = 0.85f;

}  // namespace

void AddItemShops(Scene& scene, const ItemShops& shops, const UpgradeCards& cards,
                  const WeaponPrefabs& weapons, const ItemShopScreens& screens, MainModule& core,
                  CurrencySystem& currency) {
    if (!screens.moduleShop || !screens.skinShop) return;
    scene.BeginBuild();
    GameObject& root = core.gameObject();
    Transform* body = root.transform().Find("Body");

    // A start module is always mounted (item 0 is owned from the start): it stands where the
    // core's bridge would.
    if (Transform* bridge = body ? body->Find(ModulePrefabs::MAIN_MODULE_BRIDGE) : nullptr)
        bridge->gameObject().SetActive(false);

    auto& starts = root.AddComponent<StartModuleSystem>();
    starts.upgradeKit = &cards.kit;
    starts.shop = screens.moduleShop;
    GameObject& managerObject = scene.CreateObject("ModuleUpgrades");
    auto& manager = managerObject.AddComponent<UpgradeManager>();
    manager.startModuleSystem = &starts;
    manager.currencySystem = &currency;
    starts.upgradeManager = &manager;
    for (size_t i = 0; i < shops.modules.size(); ++i) {
        const ModuleShopItem& item = shops.modules[i];
        const Prefab* templ = weapons.FindModule(item.kind);
        BaseModule* module = nullptr;
        if (templ && body) {
            GameObject& go = scene.Instantiate(*templ, body);
            go.SetActive(false);
            go.transform().SetLocalPosition(DECK);
            go.AddComponent<StartUnit>();
            if (Transform* look = go.transform().Find("Body"))
                look->SetLocalScale(Vector3::One() * LOOK_SCALE);
            // The gun stands on the core's own deck: its plate would hide the core's colour.
            for (SkinPart* part : go.GetComponentsInChildren<SkinPart>(true)) {
                for (const Ref<MeshRenderer>& plate : part->renderers)
                    if (plate) plate->SetEnabled(false);
            }
            module = go.GetComponent<BaseModule>();
        }
        StartModule start;
        start.startModule = module;
        start.upgradeType = item.kind;
        starts.startModules.push_back(std::move(start));
        UpgradeManager::UpgradeType row;
        row.upgradePanel = i < screens.upgradePanels.size() ? screens.upgradePanels[i] : nullptr;
        row.cost = item.cost;
        row.costMultiplier = item.costMultiplier;
        manager.upgrades.push_back(std::move(row));
    }

    auto& skin = root.AddComponent<ShipSkinSystem>();
    skin.shop = screens.skinShop;
    skin.mainMaterials.push_back(MakeMaterial(shops.skins.front().color, "Hull"));
    for (const SkinShopItem& item : shops.skins)
        skin.colors.push_back(item.color);

    // The screens repeat the balance.
    screens.modulesScreen->currencySystem = &currency;
    screens.skinsScreen->currencySystem = &currency;
    screens.moduleShop->gameObject().AddComponent<ModuleShopAnalytic>();
    screens.skinShop->gameObject().AddComponent<SkinShopAnalytic>();
    scene.EndBuild();
}

}  // namespace dg
