#pragma once

#include <cstdint>
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace dg {

// One start module's panel in the module upgrade shop: name, description, picture, level,
// price and the buy button. It only shows what it is told; UpgradeManager decides. Unset
// parts are skipped.
class UpgradePanelUI : public Component {
    DG_COMPONENT(UpgradePanelUI)
public:
    Event<UpgradePanelUI&> OnClicked;  // raised by Purchase

    Ref<Text> costText;
    Ref<Text> nameText;
    Ref<Text> descriptionText;
    Ref<Text> levelText;
    Ref<Image> picture;
    Ref<Button> purchaseButton;

    // Wires the buy button's click to Purchase.
    void Start() override;
    void OnDestroy() override;

    // `level` is the number of levels bought; the label counts from 1. `maxLevel` is not
    // shown. The price is the digits alone: a coin is drawn beside them.
    void UpdatePanel(int32_t level, int32_t cost, int32_t maxLevel);
    void SetName(const std::string& name);
    void SetDescription(const std::string& description);
    void SetPicture(const std::string& sprite);
    void SetMaxText();
    void SetInteractable(bool active);
    void Purchase() { OnClicked.Invoke(*this); }

private:
    EventToken clickToken_ = 0;
};

}  // namespace dg
