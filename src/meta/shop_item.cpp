/*
 * Turns clicks on the item's button into TrySelect, with a zero clickToken_ marking that no
 * listener is attached yet.
 */
#include "meta/shop_item.h"

#include "platform/scene/game_object.h"

namespace dg {

void ShopItem::Start() {
    if (button && clickToken_ == 0) clickToken_ = button->onClick.Add([this] { TrySelect(); });
}

void ShopItem::OnDestroy() {
    if (button && clickToken_ != 0) button->onClick.Remove(clickToken_);
    clickToken_ = 0;
}

void ShopItem::Purchased() {
    if (lockImage) lockImage->SetActive(false);
    OnPurchased.Invoke();
}

}  // namespace dg
