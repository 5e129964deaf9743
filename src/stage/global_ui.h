#pragma once

#include <string>

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace dg {

class Animator;

// The scene-wide holder of the interface's panels and labels, reached through `instance`
// (the first one created in the scene). Fields are set by the scene assembly; a missing one
// is skipped by whoever reads it. Later parts of the interface add their panels here.
class GlobalUI : public Component {
    DG_COMPONENT(GlobalUI)
public:
    static Ref<GlobalUI> instance;

    Ref<GameObject> MenuPanel;
    Ref<Text> BestTimeText;
    Ref<Toggle> VibrationToggle;
    Ref<Animator> OpenTowerAnimator;
    Ref<Image> AttentionImage;
    Ref<GameObject> ControlPanel;
    Ref<GameObject> GamePanel;
    Ref<Slider> BossPanelSlider;
    Ref<Text> MoneyText;
    Ref<Text> DestroyedBots;
    Ref<Text> TimerText;
    Ref<GameObject> CompleteStagePanel;
    Ref<Text> GotMoneyText;
    Ref<GameObject> GameOverPanel;
    Ref<GameObject> UpgradePanel;
    Ref<Image> SelectSkinImage;
    Ref<GameObject> FlashPanel;
    Ref<GameObject> LoadingPanel;

    void Awake() override;
    void OnDestroy() override;

    void UpdateMoneyText(int money);
    void SetDestroyedBots(int destroyedBots);
    void Flash();

    // Minutes and seconds, each at least two digits: 125.7 -> "02:05".
    static std::string FloatToStringTime(float time);
};

}  // namespace dg
