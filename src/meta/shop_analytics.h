#pragma once

#include <cstdint>

#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/object.h"

namespace dg {

class Shop;

// Reports the purchases of the Shop on the same object: the module shop's as
// "module_purchased", the skin shop's as "color_purchased".
class ShopAnalytic : public Component {
    DG_COMPONENT(ShopAnalytic)
public:
    void Start() override;
    void OnDestroy() override;

protected:
    virtual void ItemPurchased(int32_t index) = 0;

private:
    Ref<Shop> shop_;
    EventToken token_ = 0;
};

class ModuleShopAnalytic : public ShopAnalytic {
    DG_COMPONENT(ModuleShopAnalytic)

protected:
    void ItemPurchased(int32_t index) override;
};

class SkinShopAnalytic : public ShopAnalytic {
    DG_COMPONENT(SkinShopAnalytic)

protected:
    void ItemPurchased(int32_t index) override;
};

}  // namespace dg
