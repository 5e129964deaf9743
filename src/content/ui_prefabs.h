#pragma once

#include <vector>

#include "content/item_shop_screens.h"
#include "content/stat_shop.h"

namespace dg {

class GlobalUI;
class PauseMenuUI;
class Scene;
class StageManager;
class StatUpgradePanelUI;

// What BuildInterface made, for the scene assembly to wire further.
struct Interface {
    GlobalUI& ui;
    StageManager& stage;
    PauseMenuUI& pauseMenu;
    StatShop* shop = nullptr;                     // null without shop rows
    std::vector<StatUpgradePanelUI*> statPanels;  // one per shop row, in row order
    ItemShopScreens items;                        // empty without item shops
};

// The game scene's screen interface on a portrait 1080 x 1920 canvas, and the stage flow that
// drives it: the menu (title, best time, start, UPGRADES when there are shop rows, MODULES
// and SKINS with item shops, DAILY RUN in the top-left corner, SETTINGS in the top-right one), the
// HUD (level bar across the top with the level number and the run timer under it, coins at the
// top-right corner, a pause button), the card panel with three empty card slots, the stat upgrade
// shop (balance, one row per entry of `shopRows`, BACK), the game-over statistics with the reload
// control, the completion panel, the pause menu (resume, vibration, settings, quit), the settings
// screen (three volumes with - and + steps and a bar to drag, five switches, BACK), the flash and
// the loading screen. Controls find the StageManager when tapped, so the order of assembly does not
// matter; the StageManager finds its references when the scene starts. Sizes are canvas pixels; the
// root spans the whole window, so what is anchored to an edge follows the window's edge in any
// shape.
//
// Card slots: "Interface/UpgradePanel/Cards/Card0..2", each a tappable panel with the children
// "Picture" (Image), "Name" and "Description" (Text) and "UpgradeTag" (inactive).
// The shop: "Interface/MenuPanel/Box/UpgradesButton" opens "Interface/ShopPanel", whose rows
// "Rows/Row0..n" each carry a StatUpgradePanelUI and a "BuyButton"; "BackButton" closes it.
// With `itemShops` and `cards`, MODULES and SKINS sit beside UPGRADES and open their screens
// (BuildItemShopScreens).
Interface BuildInterface(Scene& scene, const std::vector<StatShopRow>& shopRows = {},
                         const ItemShops* itemShops = nullptr, const UpgradeCards* cards = nullptr);

}  // namespace dg
