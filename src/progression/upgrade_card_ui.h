#pragma once

#include <functional>
#include <span>
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace dg {

struct UpgradeData;

// One card slot of the upgrade panel.
class UpgradeCardUI : public Component {
    DG_COMPONENT(UpgradeCardUI)
public:
    using Callback = std::function<void(const UpgradeData&)>;

    Ref<Text> nameText;
    Ref<Text> descriptionText;
    Ref<Image> upgradeImage;
    Ref<GameObject> upgradeText;  // "UPGRADE": the craft already has this kind

    // Fills the card and puts it at horizontal position x (the vertical one is kept).
    void UpdatePanel(const std::string& description, const std::string& name,
                     const std::string& upgradeImage, const UpgradeData& upgradeData, float x,
                     bool hasUpgrade, Callback callback);
    // The card's tap.
    void Select();

    const UpgradeData* Data() const { return upgradeData_; }

    // Fills the first cards' slots where GlobalUI::CardPositions puts them and hides the
    // unused slots.
    static void LayOut(std::span<UpgradeCardUI* const> slots,
                       std::span<const UpgradeData* const> upgrades,
                       std::span<const bool> hasUpgrades, const Callback& callback);

private:
    const UpgradeData* upgradeData_ = nullptr;
    Callback onSelected_;
};

}  // namespace dg
