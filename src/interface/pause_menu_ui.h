#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/game_object.h"

namespace dg {

// The pause menu: Esc (or the gamepad's Start, or the pause button) opens it over whatever is
// on screen and pauses the game; Resume or Esc again closes it. Closing gives the game back
// the pause state it had when the menu opened, so a card choice or a game over that had
// paused the game stays paused. Quit only raises a request: leaving the program is the
// program's business (it polls QuitRequested).
class PauseMenuUI : public Component {
    DG_COMPONENT(PauseMenuUI)
public:
    Ref<GameObject> panel;
    // Screens that take Esc as their own Back: while one shows, Esc leaves the pause menu
    // alone (the menu's shop screens).
    std::vector<Ref<GameObject>> escapeScreens;
    Event<> OnQuit;

    void Update() override;

    void Open();
    void Resume();
    void Toggle();
    void Quit();

    bool IsOpen() const { return panel && panel->ActiveSelf(); }
    bool QuitRequested() const { return quitRequested_; }

private:
    bool EscapeTaken() const;

    bool wasPaused_ = false;
    bool quitRequested_ = false;
};

}  // namespace dg
