#pragma once

#include <string>

#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/ui/image.h"

namespace dg {

class RectTransform;

// One slot of the luck wheel: its picture and the payload the slot wins (any scene component;
// the chests put upgrade units there).
class LuckWheelElement : public Component {
    DG_COMPONENT(LuckWheelElement)
public:
    Ref<Image> picture;

    void Initialize(Component* data, std::string sprite);
    // Hangs `rect` (the highlight) on this slot, centred on it.
    void Select(RectTransform& rect);

    // The sprite the slot shows; empty without a picture.
    std::string PictureSprite() const;
    Component* Data() const { return data_.get(); }

private:
    Ref<Component> data_;
};

}  // namespace dg
