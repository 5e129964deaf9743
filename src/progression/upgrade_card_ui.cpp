#include "progression/upgrade_card_ui.h"

#include "platform/ui/rect_transform.h"
#include "progression/upgrade_data.h"

namespace dg {

void UpgradeCardUI::UpdatePanel(const std::string& description, const std::string& name,
                                const std::string& upgradeImage, const UpgradeData& upgradeData,
                                float x, bool hasUpgrade, Callback callback) {
    if (auto* rect = GetComponent<RectTransform>()) rect->anchoredPosition.x = x;
    if (Text* label = _nameText.get()) label->text = name;
    if (Text* label = _descriptionText.get()) label->text = description;
    if (Image* image = _upgradeImage.get()) image->sprite = upgradeImage;
    _upgradeData = &upgradeData;
    _onSelected = std::move(callback);
    if (GameObject* tag = _upgradeText.get()) tag->SetActive(hasUpgrade);
}

void UpgradeCardUI::Select() {
    if (_onSelected && _upgradeData) {
        // A copy: the callback hides the panel, which may refill this card.
        Callback callback = _onSelected;
        callback(*_upgradeData);
    }
}

void UpgradeCardUI::LayOut(std::span<UpgradeCardUI* const> slots,
                           std::span<const UpgradeData* const> upgrades,
                           std::span<const bool> hasUpgrades, const Callback& callback) {
    const size_t n = std::min(upgrades.size(), slots.size());
    const size_t p = slots.size();
    float x = n == 1 ? 0.0f : -kCardSpacing / static_cast<float>(p - n + 1);
    for (size_t j = 0; j < n; ++j) {
        const UpgradeData& card = *upgrades[j];
        const bool has = j < hasUpgrades.size() && hasUpgrades[j];
        slots[j]->UpdatePanel(card.Description, card.Name, card.Picture, card, x, has, callback);
        slots[j]->gameObject().SetActive(true);
        x += kCardSpacing;
    }
    for (size_t j = n; j < p; ++j)
        slots[j]->gameObject().SetActive(false);
}

}  // namespace dg
