/*
 * Starts an opaque white flash whenever the object is enabled, then lowers its alpha by kFadeSpeed
 * per second until the object switches itself off.
 */
#include "stage/flash_ui.h"

#include "platform/scene/game_object.h"

namespace dg {

void FlashUI::OnEnable() {
    _color = Color::white();
    Apply();
    StartRoutine(Fade());
}

Routine FlashUI::Fade() {
    while (true) {
        if (_color.a <= 0.0f) {
            gameObject().SetActive(false);
            co_return;
        }
        _color.a -= time().deltaTime * kFadeSpeed;
        Apply();
        co_await NextFrame();
    }
}

void FlashUI::Apply() {
    if (_image) _image->color = _color;
}

}  // namespace dg
