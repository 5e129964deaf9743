/*
 * Keeps `instance` on the first GlobalUI to wake until that one is destroyed, and writes numbers
 * to the labels that are set.
 */
#include "stage/global_ui.h"

#include "enemies/chapter_config.h"
#include "platform/render/animator.h"

namespace dg {

Ref<GlobalUI> GlobalUI::instance;

void GlobalUI::Awake() {
    if (!instance) instance = this;
}

void GlobalUI::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

void GlobalUI::UpdateMoneyText(int money) {
    if (MoneyText) MoneyText->text = std::to_string(money);
}

void GlobalUI::SetDestroyedBots(int destroyedBots) {
    if (DestroyedBots) DestroyedBots->text = std::to_string(destroyedBots);
}

void GlobalUI::Flash() {
    if (FlashPanel) FlashPanel->SetActive(true);
}

std::string GlobalUI::FloatToStringTime(float time) {
    // The dg:: is needed: the bare name would call this method again without end.
    return dg::FloatToStringTime(time);
}

}  // namespace dg
