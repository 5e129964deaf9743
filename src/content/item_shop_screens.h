#pragma once

#include <vector>

#include "content/item_shops.h"

namespace dg {

class Button;
class GlobalUI;
class Scene;
class Shop;
class StatShop;
class Transform;
class UpgradePanelUI;
struct UpgradeCards;

// What the module and skin screens are made of, for the scene assembly to wire further.
struct ItemShopScreens {
    StatShop* modulesScreen = nullptr;
    StatShop* skinsScreen = nullptr;
    Shop* moduleShop = nullptr;  // on an object of its own: it starts with the scene
    Shop* skinShop = nullptr;
    std::vector<UpgradePanelUI*> upgradePanels;  // one per start module, in shop order
};

// The MODULES screen (a row of start modules to buy and choose, and the chosen one's level to
// buy) and the SKINS screen (a row of colour swatches and the collection's progress bar), over
// the craft in the camera's shop view like the stat upgrades. `modulesButton` and
// `skinsButton` open them. Call inside BuildInterface's build, under its root, before the
// panels that must draw over the screens.
ItemShopScreens BuildItemShopScreens(Scene& scene, Transform& root, GlobalUI& ui,
                                     const ItemShops& shops, const UpgradeCards& cards,
                                     Button& modulesButton, Button& skinsButton);

}  // namespace dg
