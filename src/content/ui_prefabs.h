#pragma once

namespace dg {

class GlobalUI;
class PauseMenuUI;
class Scene;
class StageManager;

// What BuildInterface made, for the scene assembly to wire further.
struct Interface {
    GlobalUI& ui;
    StageManager& stage;
    PauseMenuUI& pauseMenu;
};

// The game scene's screen interface on a portrait 1080 x 1920 canvas, and the stage flow that
// drives it: the menu (title, best time, start), the HUD (level bar across the top with the
// level number and the run timer under it, coins at the top-right corner, a pause button),
// the card panel with three empty card slots, the game-over statistics with the reload
// control, the completion panel, the pause menu (resume, vibration, quit), the flash and the
// loading screen. Controls find the StageManager when tapped, so the order of assembly does
// not matter; the StageManager finds its references when the scene starts.
//
// Card slots: "Interface/UpgradePanel/Cards/Card0..2", each a tappable panel with the children
// "Picture" (Image), "Name" and "Description" (Text) and "UpgradeTag" (inactive).
Interface BuildInterface(Scene& scene);

}  // namespace dg
