/*
 * Shows a start module's details in its panel and turns buy clicks into OnClicked through
 * Purchase. The click listener is added once in Start and removed in OnDestroy, with clickToken_
 * at 0 while there is none.
 */
#include "meta/upgrade_panel_ui.h"

namespace dg {

namespace {
void SetText(const Ref<Text>& label, std::string text) {
    if (label) label->text = std::move(text);
}
}  // namespace

void UpgradePanelUI::Start() {
    if (purchaseButton && clickToken_ == 0)
        clickToken_ = purchaseButton->onClick.Add([this] { Purchase(); });
}

void UpgradePanelUI::OnDestroy() {
    if (purchaseButton && clickToken_ != 0) purchaseButton->onClick.Remove(clickToken_);
    clickToken_ = 0;
}

// A level of 2 reads "LVL. 3"; the sum is made in 64 bits, so even the largest level does not
// overflow.
void UpgradePanelUI::UpdatePanel(int32_t level, int32_t cost, int32_t /*maxLevel*/) {
    SetText(costText, std::to_string(cost));
    SetText(levelText, "LVL. " + std::to_string(static_cast<int64_t>(level) + 1));
}

void UpgradePanelUI::SetName(const std::string& name) {
    SetText(nameText, name);
}

void UpgradePanelUI::SetDescription(const std::string& description) {
    SetText(descriptionText, description);
}

void UpgradePanelUI::SetPicture(const std::string& sprite) {
    if (picture) picture->sprite = sprite;
}

// A later UpdatePanel overwrites this with the price, so it has to be called last.
void UpgradePanelUI::SetMaxText() {
    SetText(costText, "MAX");
}

void UpgradePanelUI::SetInteractable(bool active) {
    if (purchaseButton) purchaseButton->interactable = active;
}

}  // namespace dg
