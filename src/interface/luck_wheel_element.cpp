/*
 * Keeps one slot's payload and picture, and takes the wheel's highlight by making it a child of
 * this slot. Without a picture the sprite is dropped, but the payload is still stored.
 */
#include "interface/luck_wheel_element.h"

#include <utility>

#include "platform/scene/game_object.h"
#include "platform/ui/rect_transform.h"

namespace dg {

void LuckWheelElement::Initialize(Component* data, std::string sprite) {
    data_ = data;
    if (Image* image = picture.get()) image->sprite = std::move(sprite);
}

void LuckWheelElement::Select(RectTransform& rect) {
    rect.transform().SetParent(&transform(), false);
    rect.SetLocalPosition({0.0f, 0.0f});
}

std::string LuckWheelElement::PictureSprite() const {
    const Image* image = picture.get();
    return image ? image->sprite : std::string();
}

}  // namespace dg
