#include "interface/pause_menu_ui.h"

#include "platform/input/input.h"
#include "platform/scene/engine.h"
#include "services/game_config.h"

namespace dg {

bool PauseMenuUI::BetweenRuns() const {
    for (const Ref<GameObject>& screen : betweenRuns)
        if (screen && screen->ActiveInHierarchy()) return true;
    return false;
}

void PauseMenuUI::Update() {
    const bool between = BetweenRuns();
    if (GameObject* button = pauseButton.get(); button && button->ActiveSelf() == between)
        button->SetActive(!between);
    if (engine().input().FocusLost()) Open();
    if (!engine().input().KeyPressed(Key::Escape)) return;
    for (const std::function<bool()>& back : backSteps)
        if (back && back()) return;  // one screen back at a time
    Toggle();
}

void PauseMenuUI::Open() {
    if (!panel || IsOpen() || BetweenRuns()) return;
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
