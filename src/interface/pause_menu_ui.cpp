#include "interface/pause_menu_ui.h"

#include "platform/input/input.h"
#include "platform/scene/engine.h"
#include "services/game_config.h"

namespace dg {

void PauseMenuUI::Update() {
    const bool onMenu = menuPanel && menuPanel->ActiveInHierarchy();
    if (GameObject* button = pauseButton.get(); button && button->ActiveSelf() == onMenu)
        button->SetActive(!onMenu);
    if (!engine().input().KeyPressed(Key::Escape)) return;
    if (SettingsMenuUI* s = settings.get(); s && s->IsOpen()) {
        s->Back();  // one screen back at a time
        return;
    }
    Toggle();
}

void PauseMenuUI::Open() {
    if (!panel || IsOpen()) return;
    if (menuPanel && menuPanel->ActiveInHierarchy()) return;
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

void PauseMenuUI::OpenSettings() {
    if (SettingsMenuUI* s = settings.get()) s->Open();
}

void PauseMenuUI::Quit() {
    quitRequested_ = true;
    OnQuit.Invoke();
}

}  // namespace dg
