#include "meta/stat_upgrade_panel_ui.h"

#include "meta/number_format.h"

namespace dg {

namespace {
void SetText(const Ref<Text>& label, std::string text) {
    if (label) label->text = std::move(text);
}
}  // namespace

void StatUpgradePanelUI::Start() {
    if (PurchaseButton && clickToken_ == 0)
        clickToken_ = PurchaseButton->onClick.Add([this] { Purchase(); });
}

void StatUpgradePanelUI::OnDestroy() {
    // The button may outlive the panel; it must not call into a dead one.
    if (PurchaseButton && clickToken_ != 0) PurchaseButton->onClick.Remove(clickToken_);
    clickToken_ = 0;
}

void StatUpgradePanelUI::UpdatePanel(int32_t level, int32_t cost, int32_t /*maxLevel*/,
                                     float current, float next) {
    SetText(CostText, std::to_string(cost));
    SetText(LevelText, "LVL. " + std::to_string(static_cast<int64_t>(level) + 1));
    SetText(CurrentMultiplierText, FormatOneDecimal(current));
    SetText(NextMultiplierText, ">" + FormatOneDecimal(next));
}

void StatUpgradePanelUI::SetName(const std::string& name) {
    SetText(NameText, name);
}

void StatUpgradePanelUI::SetMaxText() {
    SetText(CostText, "MAX");
}

void StatUpgradePanelUI::SetInteractable(bool active) {
    if (PurchaseButton) PurchaseButton->interactable = active;
}

}  // namespace dg
