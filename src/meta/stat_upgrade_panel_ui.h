#pragma once

#include <cstdint>
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace dg {

// One stat's panel in the stat shop: price, level, current and next multiplier and the buy
// button. It only shows what it is told; StatsUpgradeManager decides. Unset labels are skipped.
class StatUpgradePanelUI : public Component {
    DG_COMPONENT(StatUpgradePanelUI)
public:
    Event<StatUpgradePanelUI&> OnClicked;  // raised by Purchase

    Ref<Text> costText;
    Ref<Text> nameText;
    Ref<Text> currentMultiplierText;
    Ref<Text> nextMultiplierText;
    Ref<Text> levelText;
    Ref<Button> purchaseButton;

    // Wires the buy button's click to Purchase.
    void Start() override;
    void OnDestroy() override;

    // `level` is the number of levels bought; the label counts from 1. `maxLevel` is not shown.
    void UpdatePanel(int32_t level, int32_t cost, int32_t maxLevel, float current, float next);
    void SetName(const std::string& name);
    void SetMaxText();
    void SetInteractable(bool active);
    void Purchase() { OnClicked.Invoke(*this); }

private:
    EventToken clickToken_ = 0;
};

}  // namespace dg
