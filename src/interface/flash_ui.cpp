/*
 * Resets the tint to opaque white each time the object is enabled, then lowers alpha by unscaled
 * time, so a zero time scale cannot freeze it.
 */
#include "interface/flash_ui.h"

#include "platform/scene/game_object.h"

namespace dg {

void FlashUI::OnEnable() {
    color = Color::White();
    Apply();
    StartRoutine(Fade());
}

Routine FlashUI::Fade() {
    while (true) {
        if (color.a <= 0.0f) {
            gameObject().SetActive(false);
            co_return;
        }
        color.a -= time().unscaledDeltaTime * FADE_SPEED;
        Apply();
        co_await NextFrame();
    }
}

void FlashUI::Apply() {
    if (image) image->color = color;
}

}  // namespace dg
