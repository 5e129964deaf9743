#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "meta/currency_system.h"
#include "meta/shop_item.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/object.h"

namespace dg {

class RectTransform;
class Transform;

// A row of items bought once and then selected. One component serves every shop; its type
// word is part of each of its stored keys ("Purchased" + word + index, "Selected" + word), so
// two shops never share one. Item 0 is owned from the start. A tap on an owned item selects
// it; on a locked one it buys it (when the coins cover the price) and selects it.
class Shop : public Component {
    DG_COMPONENT(Shop)
public:
    static constexpr const char* PURCHASED = "Purchased";
    static constexpr const char* SELECTED = "Selected";

    // Authored.
    int32_t itemCost = 0;  // every item of the shop costs this
    std::string shopType;
    Ref<RectTransform> selectRect;  // the selection frame
    Ref<Transform> shopTransform;   // the items are found under it

    // Raised for the stored selection when the scene starts, too: listeners that must apply
    // it subscribe when they are created.
    Event<int32_t> OnItemSelected;
    Event<int32_t> OnItemPurchased;
    // A locked item tapped while the coins do not cover its price (nothing changed).
    Event<int32_t> OnPurchaseRefused;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void TrySelectItem(ShopItem& item);
    void TryPurchaseItem(ShopItem& item);

    bool IsOwned(int32_t index) const;
    int32_t Selected() const;
    const std::vector<Ref<ShopItem>>& Items() const { return shopItems_; }

private:
    std::string Key(const char* prefix) const { return prefix + shopType; }
    std::string OwnedKey(int32_t index) const;
    void Frame(ShopItem& item);

    Ref<CurrencySystem> currencySystem_;
    std::vector<Ref<ShopItem>> shopItems_;
    std::vector<std::pair<Ref<ShopItem>, EventToken>> selectTokens_;
};

}  // namespace dg
