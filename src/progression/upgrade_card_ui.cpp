/*
 * Shows upgrades on card slots and passes a tap to the callback given with them. LayOut spreads
 * one choice over the slots through UpdatePanel, and Select later reports the stored upgrade. A
 * card keeps only a pointer to its upgrade, which must therefore outlive the time the card can be
 * tapped.
 */
#include "progression/upgrade_card_ui.h"

#include <vector>

#include "interface/global_ui.h"
#include "platform/ui/rect_transform.h"
#include "progression/upgrade_data.h"

namespace dg {

void UpgradeCardUI::UpdatePanel(const std::string& description, const std::string& name,
                                const std::string& upgradeImage, const UpgradeData& upgradeData,
                                float x, bool hasUpgrade, Callback callback) {
    if (auto* rect = GetComponent<RectTransform>()) rect->anchoredPosition.x = x;
    if (Text* label = nameText.get()) label->text = name;
    if (Text* label = descriptionText.get()) label->text = description;
    // The parameter hides the member of the same name, hence the explicit this.
    if (Image* image = this->upgradeImage.get()) image->sprite = upgradeImage;
    upgradeData_ = &upgradeData;
    onSelected_ = std::move(callback);
    if (GameObject* tag = upgradeText.get()) tag->SetActive(hasUpgrade);
}

void UpgradeCardUI::Select() {
    if (onSelected_ && upgradeData_) {
        // A copy: the callback hides the panel, which may refill this card.
        Callback callback = onSelected_;
        callback(*upgradeData_);
    }
}

void UpgradeCardUI::LayOut(std::span<UpgradeCardUI* const> slots,
                           std::span<const UpgradeData* const> upgrades,
                           std::span<const bool> hasUpgrades, const Callback& callback) {
    const std::vector<float> xs =
        GlobalUI::CardPositions(static_cast<int>(upgrades.size()), static_cast<int>(slots.size()));
    // Slots and upgrades are both indexed up to the number of positions, so it must not exceed
    // either.
    for (size_t j = 0; j < xs.size(); ++j) {
        const UpgradeData& card = *upgrades[j];
        const bool has = j < hasUpgrades.size() && hasUpgrades[j];
        slots[j]->UpdatePanel(card.description, card.name, card.picture, card, xs[j], has,
                              callback);
        slots[j]->gameObject().SetActive(true);
    }
    // With three slots and one card, slots 1 and 2 are hidden here.
    for (size_t j = xs.size(); j < slots.size(); ++j)
        slots[j]->gameObject().SetActive(false);
}

}  // namespace dg
