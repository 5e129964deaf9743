/*
 * Start hooks the Shop component found on the same object and hands each purchased index to the
 * virtual ItemPurchased, where the subclass picks the event to send. A token of 0 means nothing is
 * hooked.
 */
#include "meta/shop_analytics.h"

#include "analytics/purchase_event_sender.h"
#include "meta/shop.h"
#include "platform/scene/game_object.h"

namespace dg {

void ShopAnalytic::Start() {
    Shop* shop = GetComponent<Shop>();
    if (!shop || token_ != 0) return;
    shop_ = shop;
    token_ = shop->OnItemPurchased.Add([this](int32_t index) { ItemPurchased(index); });
}

void ShopAnalytic::OnDestroy() {
    if (shop_ && token_ != 0) shop_->OnItemPurchased.Remove(token_);
    token_ = 0;
}

void ModuleShopAnalytic::ItemPurchased(int32_t index) {
    PurchaseEventSender::SendModulePurchased(engine(), index);
}

void SkinShopAnalytic::ItemPurchased(int32_t index) {
    PurchaseEventSender::SendSkinPurchased(engine(), index);
}

}  // namespace dg
