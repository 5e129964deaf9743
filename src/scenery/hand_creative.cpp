/*
 * Drives an on-screen hand from either the real pointer or a looping scripted drag, chosen each
 * frame by how long input has been idle. Both paths go through Press, which ignores repeats of the
 * current state, so they can call it every frame.
 */
#include "scenery/hand_creative.h"

#include <algorithm>
#include <cmath>

#include "platform/render/animator.h"
#include "platform/render/camera.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace dg {

void HandCreative::Press(bool down) {
    if (down == pressing_) return;
    pressing_ = down;
    if (animator) animator->SetTrigger(down ? "Down" : "Up");
    if (pressMark) pressMark->SetActive(down);
}

void HandCreative::Update() {
    const Input& input = engine().input();
    const float dt = time().unscaledDeltaTime;
    const bool used = input.PointerHeld() || input.PointerPressed() || input.PointerReleased();
    idle_ = used ? 0.0f : idle_ + dt;
    if (!ShowingDemo()) {
        const Vector2 p = input.PointerPosition();
        transform().SetPosition({p.x, p.y, 0.0f});
        if (input.PointerPressed()) Press(true);
        if (input.PointerReleased() || !input.PointerHeld()) Press(false);
        // Rewinding here makes the next demo begin at its rest phase.
        demoTime_ = 0.0f;
        return;
    }
    // The demo: rest, press, drag over half the period, hold a moment, release.
    const Camera* cam = Camera::Main(scene());
    const Vector2 screen = cam ? Vector2{cam->PixelWidth(), cam->PixelWidth() / cam->Aspect()}
                               : Vector2{1080.0f, 1920.0f};
    demoTime_ = std::fmod(demoTime_ + dt, DEMO_PERIOD);
    const float phase = demoTime_ / DEMO_PERIOD;
    // Travel spans phases 0.2 to 0.7: at 0.45, u and the eased drag are both 0.5, halfway along.
    const float u = std::clamp((phase - 0.2f) / 0.5f, 0.0f, 1.0f);
    const float drag = u * u * (3.0f - 2.0f * u);  // eased in and out
    const Vector2 at = demoFrom + (demoTo - demoFrom) * drag;
    transform().SetPosition({at.x * screen.x, at.y * screen.y, 0.0f});
    // The press starts before the hand moves and ends after it arrives, 0.36 and 1.92 seconds into
    // the 2.4-second period.
    Press(phase >= 0.15f && phase < 0.8f);
}

}  // namespace dg
