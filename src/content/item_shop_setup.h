#pragma once

#include "content/item_shop_screens.h"
#include "content/item_shops.h"

namespace dg {

class CurrencySystem;
class MainModule;
class Scene;
class WeaponPrefabs;
struct UpgradeCards;

// The logic behind the item shops, on the player's craft `core`: a ready copy of every start
// module on the core's deck (inactive until chosen), the start-module system choosing among
// them by the module shop, the module upgrade shop selling their levels through the screen's
// panels, the skin system recolouring the craft by the skin shop, and the two purchase
// listeners. Call inside the assembly's held-back build, after the craft and the interface.
void AddItemShops(Scene& scene, const ItemShops& shops, const UpgradeCards& cards,
                  const WeaponPrefabs& weapons, const ItemShopScreens& screens, MainModule& core,
                  CurrencySystem& currency);

}  // namespace dg
