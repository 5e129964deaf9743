#pragma once

#include <functional>
#include <vector>

#include "interface/settings_menu_ui.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/game_object.h"

namespace dg {

// The pause menu: Esc (or the gamepad's Start, or the pause button) opens it over whatever is
// on screen and pauses the game; Resume or Esc again closes it. Esc first goes back from a
// screen opened on top (the settings, a shop: `backSteps`). Between runs (the main menu, a
// shop: `betweenRuns`) there is nothing to pause: it does not open there, and the pause
// button is hidden. Closing gives the game back
// the pause state it had when the menu opened, so a card choice or a game over that had
// paused the game stays paused. Quit only raises a request: leaving the program is the
// program's business (it polls QuitRequested).
class PauseMenuUI : public Component {
    DG_COMPONENT(PauseMenuUI)
public:
    Ref<GameObject> panel;
    Ref<GameObject> pauseButton;  // the HUD's
    Ref<SettingsMenuUI> settings;
    // Screens between runs: while one is shown the menu stays shut.
    std::vector<Ref<GameObject>> betweenRuns;
    // Tried in order on Esc before the menu itself; each closes its screen and returns true
    // when that screen was open.
    std::vector<std::function<bool()>> backSteps;
    Event<> OnQuit;

    void Update() override;

    void Open();  // not between runs
    bool BetweenRuns() const;
    void Resume();
    void Toggle();
    void Quit();
    void OpenSettings();

    bool IsOpen() const { return panel && panel->ActiveSelf(); }
    bool QuitRequested() const { return quitRequested_; }

private:
    bool EscapeTaken() const;

    bool wasPaused_ = false;
    bool quitRequested_ = false;
};

}  // namespace dg
