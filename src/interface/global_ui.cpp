/*
 * Passes values and visibility on to whichever panels and labels are assigned. It offers itself to
 * the scene's services in Awake and withdraws in OnDestroy. The loading screen is a routine that
 * runs its callback between fade-in and fade-out.
 */
#include "interface/global_ui.h"

#include "meta/number_format.h"
#include "platform/render/animator.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/store/settings_store.h"
#include "services/game_config.h"

namespace dg {

void GlobalUI::Awake() {
    scene().services().Offer(*this);
}

void GlobalUI::Start() {
    if (vibrationToggle) {
        // Set without notifying, so loading the stored choice is not handled as if the player had
        // pressed the switch.
        vibrationToggle->SetIsOnWithoutNotify(
            engine().store().GetInt(GameConfig::VIBRATION_KEY, 1) == 1);
    }
}

void GlobalUI::OnDestroy() {
    scene().services().Remove(*this);
}

void GlobalUI::UpdateMoneyText(int money) {
    if (moneyText) moneyText->text = std::to_string(money);
}

void GlobalUI::SetDestroyedBots(int count) {
    if (destroyedBots) destroyedBots->text = std::to_string(count);
}

void GlobalUI::Flash() {
    if (flashPanel) flashPanel->SetActive(true);
}

void GlobalUI::SetActiveLoadingScreen(std::function<void()> callback) {
    loading_ = StartRoutine(LoadingScreen(std::move(callback)));
}

Routine GlobalUI::LoadingScreen(std::function<void()> callback) {
    Color color{1.0f, 1.0f, 1.0f, 0.0f};
    Ref<GameObject> panel = loadingPanel;
    Ref<Image> image = panel ? panel->GetComponent<Image>() : nullptr;
    const auto apply = [&] {
        if (image) image->color = color;
    };
    // Made transparent before the panel is activated, so an alpha left from an earlier run cannot
    // show for a frame.
    apply();
    if (panel) panel->SetActive(true);
    while (color.a < 1.0f) {
        color.a += time().unscaledDeltaTime * LOADING_FADE_SPEED;
        apply();
        co_await NextFrame();
    }
    // The image gets exact white for the callback, while the local color keeps its overshoot for
    // the fade-out.
    if (image) image->color = Color::White();
    if (callback) callback();
    // Out from the alpha the fade-in reached, which may lie a little above 1.
    while (color.a > 0.0f) {
        color.a -= time().unscaledDeltaTime * LOADING_FADE_SPEED;
        apply();
        co_await NextFrame();
    }
    if (panel) panel->SetActive(false);
}

std::string GlobalUI::FloatToStringTime(float time) {
    return dg::FloatToStringTime(time);
}

std::vector<float> GlobalUI::CardPositions(int cardCount, int slotCount) {
    std::vector<float> xs;
    if (cardCount <= 0 || slotCount <= 0) return xs;
    const int n = cardCount < slotCount ? cardCount : slotCount;
    // The divisor grows as cards go missing: two cards in three slots give -305 / 2 = -152.5, and
    // the next lands at 152.5.
    float x = n == 1 ? 0.0f : -CARD_SPACING / static_cast<float>(slotCount - n + 1);
    for (int j = 0; j < n; ++j) {
        xs.push_back(x);
        x += CARD_SPACING;
    }
    return xs;
}

}  // namespace dg
