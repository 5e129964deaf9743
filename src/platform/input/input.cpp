/*
 * Turns raw pointer and key changes into per-frame state, and that state into a two-axis stick
 * value. Feeding calls set held states and latch press and release flags, Update reads them, and
 * EndFrame drops the flags. Running EndFrame before Update would lose a press.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <cmath>

namespace dg {

void Input::SetPointer(bool down, Vector2 screenPosition) {
    pointerPosition_ = screenPosition;
    // Only a change latches a flag, so repeated down reports count once; down then up within one
    // frame leaves both flags set.
    if (down && !pointerHeld_) pointerPressed_ = true;
    if (!down && pointerHeld_) pointerReleased_ = true;
    pointerHeld_ = down;
}

void Input::SetKey(Key key, bool down) {
    // Count is the array size, so it would index past the end.
    if (key == Key::Count) return;
    if (down && !keys_[Index(key)]) keysPressed_[Index(key)] = true;
    keys_[Index(key)] = down;
}

void Input::EndFrame() {
    pointerPressed_ = false;
    pointerReleased_ = false;
    keysPressed_.fill(false);
    focusLost_ = false;
}

namespace {
float Clamp1(float v) {
    return std::clamp(v, -1.0f, 1.0f);
}
}  // namespace

void FloatingJoystick::SetOverride(bool active, Vector2 value) {
    overridden_ = active;
    overrideValue_ = {Clamp1(value.x), Clamp1(value.y)};
}

void FloatingJoystick::Update(const Input& input, bool blockPointer) {
    Vector2 v{};
    if (overridden_) {
        touching_ = false;
        v = overrideValue_;
    } else if (input.PointerHeld() && (touching_ || (input.PointerPressed() && !blockPointer))) {
        if (!touching_) {
            touching_ = true;
            origin_ = input.PointerPosition();
        }
        Vector2 drag = input.PointerPosition() - origin_;
        float length = drag.Magnitude();
        // With radius 120, a drag of (240, 0) is halved: the knob stops 120 pixels out and v is
        // (1, 0).
        if (length > radius && length > 0.0f) drag = drag * (radius / length);
        knob_ = origin_ + drag;
        v = radius > 0.0f ? drag / radius : Vector2{};
    } else {
        touching_ = false;
        float h = 0.0f, y = 0.0f;
        if (input.KeyHeld(Key::Right) || input.KeyHeld(Key::D)) h += 1.0f;
        if (input.KeyHeld(Key::Left) || input.KeyHeld(Key::A)) h -= 1.0f;
        if (input.KeyHeld(Key::Up) || input.KeyHeld(Key::W)) y += 1.0f;
        if (input.KeyHeld(Key::Down) || input.KeyHeld(Key::S)) y -= 1.0f;
        v = {h, y};
        // Right and up together give (1, 1), shortened to about (0.71, 0.71).
        if (v.SqrMagnitude() > 1.0f) v = v.Normalized();
        Vector2 stick = input.Stick();
        if (stick.SqrMagnitude() > v.SqrMagnitude()) v = stick;
    }
    v = {Clamp1(v.x), Clamp1(v.y)};
    if (std::fabs(v.x) < deadZone) v.x = 0.0f;
    if (std::fabs(v.y) < deadZone) v.y = 0.0f;
    if (snapAxes) {
        // Exactly 0.5 gives 0, while a key diagonal of 0.71 snaps to (1, 1).
        v.x = v.x > 0.5f ? 1.0f : (v.x < -0.5f ? -1.0f : 0.0f);
        v.y = v.y > 0.5f ? 1.0f : (v.y < -0.5f ? -1.0f : 0.0f);
    }
    value_ = v;
}

}  // namespace dg
