#pragma once

#include <functional>
#include <string>
#include <vector>

#include "interface/level_panel_ui.h"
#include "interface/lose_statistics_panel.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace dg {

class Animator;
class LuckWheel;
// Owned by the upgrade choice; GlobalUI only holds the slots for it.
class UpgradeCardUI;

// The scene-wide holder of the interface's panels and labels, reached through `instance`
// (the first one created in the scene). Fields are set by the scene assembly; a missing one
// is skipped by whoever reads it.
class GlobalUI : public Component {
    DG_COMPONENT(GlobalUI)
public:
    static constexpr float LOADING_FADE_SPEED = 6.0f;  // alpha per second
    static constexpr float CARD_SPACING = 305.0f;      // canvas pixels between card centres

    Ref<GameObject> menuPanel;
    Ref<Text> bestTimeText;  // the best time, or the day's on the daily run
    Ref<Button> dailyButton;
    Ref<Text> dailyButtonText;
    Ref<Toggle> vibrationToggle;
    Ref<Animator> openTowerAnimator;
    Ref<Image> attentionImage;
    Ref<GameObject> controlPanel;
    Ref<GameObject> gamePanel;
    Ref<dg::LevelPanelUI> levelPanelUi;
    Ref<Slider> bossPanelSlider;
    Ref<Text> bossNameText;  // on the boss bar: the boss's name
    Ref<Text> moneyText;
    // The run's coin counter: hidden on the menu, whose shops show their own balance, and
    // shown with the level bar when a run starts.
    Ref<GameObject> moneyPanel;
    Ref<Text> destroyedBots;
    Ref<Text> timerText;
    Ref<GameObject> completeStagePanel;
    Ref<Text> gotMoneyText;
    Ref<GameObject> gameOverPanel;
    Ref<dg::LoseStatisticsPanel> loseStatisticsPanel;
    Ref<GameObject> upgradePanel;
    std::vector<Ref<UpgradeCardUI>> upgradePanels;
    Ref<LuckWheel> luckWheel;  // the chests' wheel; open while its object is active
    Ref<GameObject> flashPanel;
    Ref<GameObject> loadingPanel;

    void Awake() override;
    // The vibration switch shows the stored choice ("Vibration", on when absent).
    void Start() override;
    void OnDestroy() override;

    void UpdateMoneyText(int money);
    void SetDestroyedBots(int destroyedBots);
    void Flash();
    // Fades the loading screen in, runs `callback` the moment it covers the screen, then
    // fades it out and hides it. The callback therefore runs on a later frame than this call.
    void SetActiveLoadingScreen(std::function<void()> callback);
    bool LoadingScreenRunning() const { return IsRunning(loading_); }

    // Minutes and seconds, each at least two digits: 125.7 -> "02:05".
    static std::string FloatToStringTime(float time);

    // Where the card panel puts the first `cardCount` of its `slotCount` slots (anchored x,
    // canvas pixels): one card centred; more in a row 305 apart, centred for three slots
    // (-305, 0, 305; two at -152.5 and 152.5). Slots past the cards stay hidden.
    static std::vector<float> CardPositions(int cardCount, int slotCount);

private:
    Routine LoadingScreen(std::function<void()> callback);

    RoutineHandle loading_;
};

}  // namespace dg
