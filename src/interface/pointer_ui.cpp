#include "interface/pointer_ui.h"

#include <string>

#include "platform/math/mathf.h"
#include "platform/scene/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace dg {

void PointerUI::UpdateInfo(int32_t countBlocks) {
    if (distanceText) distanceText->text = std::to_string(countBlocks);
}

void PointerUI::SetColor(Color color) {
    if (main) main->color = color;
    const float red = color.r - 1.0f, green = color.g - 1.0f, blue = color.b - 1.0f,
                alpha = color.a - 1.0f;
    // A white badge would swallow white digits.
    if (distanceText && red * red + green * green + blue * blue + alpha * alpha < 1e-10f)
        distanceText->color = Color{0.0f, 0.0f, 0.0f, 1.0f};
}

void PointerUI::UpdateTransform(Vector3 position, Quaternion rotation) {
    transform().SetPosition(position);
    if (!arrow) return;
    arrow->SetRotation(rotation);
    // The head stays outside the badge, on the craft's side: the rotation's "up" in the
    // screen's frame.
    const float angle = rotation.EulerAngles().z * Mathf::DEG2_RAD;
    if (auto* rect = arrow->gameObject().GetComponent<RectTransform>())
        rect->anchoredPosition = Vector2{-Mathf::Sin(angle), Mathf::Cos(angle)} * arrowRadius;
}

}  // namespace dg
