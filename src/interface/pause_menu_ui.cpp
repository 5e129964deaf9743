/*
 * Opens and closes the pause panel on Escape. The panel's own active state serves as the open
 * flag, so there is no second one to keep in step.
 */
#include "interface/pause_menu_ui.h"

#include "platform/input/input.h"
#include "platform/scene/engine.h"
#include "services/game_config.h"

namespace dg {

void PauseMenuUI::Update() {
    if (engine().input().KeyPressed(Key::Escape) && !EscapeTaken()) Toggle();
}

bool PauseMenuUI::EscapeTaken() const {
    if (IsOpen()) return false;
    for (const Ref<GameObject>& screen : escapeScreens) {
        if (screen && screen->ActiveSelf()) return true;
    }
    return false;
}

void PauseMenuUI::Open() {
    // Opening twice would overwrite wasPaused_ with the menu's own pause, and Resume would then
    // leave the game paused.
    if (!panel || IsOpen()) return;
    wasPaused_ = GameConfig::Pause(engine());
    GameConfig::SetPause(engine(), true);
    panel->SetActive(true);
}

void PauseMenuUI::Resume() {
    if (!IsOpen()) return;
    panel->SetActive(false);
    GameConfig::SetPause(engine(), wasPaused_);
}

void PauseMenuUI::Toggle() {
    if (IsOpen()) {
        Resume();
    } else {
        Open();
    }
}

void PauseMenuUI::Quit() {
    quitRequested_ = true;
    OnQuit.Invoke();
}

}  // namespace dg
