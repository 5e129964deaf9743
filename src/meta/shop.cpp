/*
 * Sells a row of items and remembers which one is selected. Awake stores item 0 as owned, then
 * Start gathers the items, listens for their taps and restores locks, prices and the selection
 * frame from the settings store. A tap goes to TrySelectItem, which selects an owned item or
 * passes a locked one to TryPurchaseItem; a paid purchase comes back to TrySelectItem. Ownership
 * and selection are read from the store each time, never cached here.
 */
#include "meta/shop.h"

#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/store/settings_store.h"
#include "platform/ui/rect_transform.h"

namespace dg {

namespace {

// Every item under `root`, in hierarchy order (depth first), inactive ones included.
void Collect(Transform& root, std::vector<Ref<ShopItem>>& out) {
    // The root itself is not examined, only what lies below it.
    for (Transform* child : root.Children()) {
        if (auto* item = child->gameObject().GetComponent<ShopItem>()) out.emplace_back(*item);
        Collect(*child, out);
    }
}

}  // namespace

// With a shopType of "Hat", index 3 gives "PurchasedHat3".
std::string Shop::OwnedKey(int32_t index) const {
    return PURCHASED + shopType + std::to_string(index);
}

void Shop::Awake() {
    engine().store().SetInt(OwnedKey(0), 1);
}

bool Shop::IsOwned(int32_t index) const {
    return engine().store().GetInt(OwnedKey(index), 0) != 0;
}

int32_t Shop::Selected() const {
    return engine().store().GetInt(Key(SELECTED), 0);
}

void Shop::Start() {
    currencySystem_ = scene().FindObjectOfType<CurrencySystem>();
    shopItems_.clear();
    if (shopTransform) Collect(*shopTransform, shopItems_);
    const int32_t selected = Selected();
    for (const Ref<ShopItem>& ref : shopItems_) {
        ShopItem& item = *ref;
        const EventToken token =
            item.OnSelected.Add([this](ShopItem& tapped) { TrySelectItem(tapped); });
        selectTokens_.emplace_back(ref, token);
        if (item.lockImage) item.lockImage->SetActive(true);
        // Purchased also raises OnPurchased, so an item's listeners hear it at each start for
        // items already owned, not only at the moment of buying.
        if (IsOwned(item.index)) item.Purchased();
        // The coin beside the label stands for the currency.
        if (item.costText) item.costText->text = std::to_string(itemCost);
        if (item.index == selected) {
            Frame(item);
            OnItemSelected.Invoke(item.index);
        }
    }
}

void Shop::OnDestroy() {
    for (auto& [item, token] : selectTokens_) {
        if (item) item->OnSelected.Remove(token);
    }
    selectTokens_.clear();
}

void Shop::Frame(ShopItem& item) {
    if (!selectRect) return;
    Transform& frame = selectRect->transform();
    frame.SetParent(&item.transform(), false);
    frame.SetAsFirstSibling();  // behind the item's other parts
    selectRect->anchoredPosition = {};
    frame.SetLocalPosition({});
}

void Shop::TrySelectItem(ShopItem& item) {
    if (!IsOwned(item.index)) {
        TryPurchaseItem(item);
        return;
    }
    engine().store().SetInt(Key(SELECTED), item.index);
    OnItemSelected.Invoke(item.index);
    Frame(item);
}

void Shop::TryPurchaseItem(ShopItem& item) {
    if (!currencySystem_ || !currencySystem_->DecreaseMoney(itemCost)) {
        OnPurchaseRefused.Invoke(item.index);
        return;
    }
    // Ownership must be stored before TrySelectItem is called: it tests IsOwned, and would
    // otherwise come straight back here and charge the price again.
    item.Purchased();
    engine().store().SetInt(OwnedKey(item.index), 1);
    OnItemPurchased.Invoke(item.index);
    TrySelectItem(item);
}

}  // namespace dg
