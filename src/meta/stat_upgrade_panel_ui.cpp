/*
 * Writes the values it is given into a stat panel's labels and passes clicks on the buy button to
 * OnClicked by way of Purchase. Start and OnDestroy pair up through clickToken_, where 0 means not
 * subscribed.
 */
#include "meta/stat_upgrade_panel_ui.h"

#include "meta/number_format.h"

namespace dg {

namespace {
void SetText(const Ref<Text>& label, std::string text) {
    if (label) label->text = std::move(text);
}
}  // namespace

void StatUpgradePanelUI::Start() {
    if (purchaseButton && clickToken_ == 0)
        clickToken_ = purchaseButton->onClick.Add([this] { Purchase(); });
}

void StatUpgradePanelUI::OnDestroy() {
    // The button may outlive the panel; it must not call into a dead one.
    if (purchaseButton && clickToken_ != 0) purchaseButton->onClick.Remove(clickToken_);
    clickToken_ = 0;
}

// Level 0 with multipliers 1 and 1.1 shows "LVL. 1", "1" and ">1.1". The level is widened before
// adding 1 so the sum cannot overflow.
void StatUpgradePanelUI::UpdatePanel(int32_t level, int32_t cost, int32_t /*maxLevel*/,
                                     float current, float next) {
    SetText(costText, std::to_string(cost));
    SetText(levelText, "LVL. " + std::to_string(static_cast<int64_t>(level) + 1));
    SetText(currentMultiplierText, FormatOneDecimal(current));
    SetText(nextMultiplierText, ">" + FormatOneDecimal(next));
}

void StatUpgradePanelUI::SetName(const std::string& name) {
    SetText(nameText, name);
}

// Call it after UpdatePanel, which writes the price into the same label.
void StatUpgradePanelUI::SetMaxText() {
    SetText(costText, "MAX");
}

void StatUpgradePanelUI::SetInteractable(bool active) {
    if (purchaseButton) purchaseButton->interactable = active;
}

}  // namespace dg
