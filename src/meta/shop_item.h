#pragma once

#include <cstdint>

#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/object.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace dg {

class GameObject;

// One item of a shop, on the item's button. Its `index` is its number within the shop (and in
// the stored keys), whatever its place among its siblings.
class ShopItem : public Component {
    DG_COMPONENT(ShopItem)
public:
    int32_t index = 0;
    Ref<GameObject> lockImage;  // shown while the item is not owned
    Ref<Text> costText;
    Ref<Button> button;  // its click selects the item

    Event<ShopItem&> OnSelected;  // raised by TrySelect
    Event<> OnPurchased;          // the item became owned

    void Start() override;
    void OnDestroy() override;

    void TrySelect() { OnSelected.Invoke(*this); }
    // Hides the lock, then tells the listeners.
    void Purchased();

private:
    EventToken clickToken_ = 0;
};

}  // namespace dg
