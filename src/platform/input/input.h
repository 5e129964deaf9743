#pragma once

#include <array>
#include <cstdint>

#include "platform/math/vector2.h"

namespace dg {

enum class Key : uint8_t {
    Up,
    Down,
    Left,
    Right,
    W,
    A,
    S,
    D,
    Escape,
    Space,
    Enter,
    F11,
    F3,
    F9,
    F10,
    Count
};

// What the player's hands did, as the game reads it. The program feeds it from real devices,
// tests and the autopilot feed it directly. Pressed/released flags hold for the whole frame in
// which the change happened and are cleared by EndFrame.
class Input {
public:
    // --- feeding ---------------------------------------------------------------------------
    void SetPointer(bool down, Vector2 screenPosition);
    void MovePointer(Vector2 screenPosition) { pointerPosition_ = screenPosition; }
    void SetKey(Key key, bool down);
    void SetStick(Vector2 stick) { stick_ = stick; }  // gamepad left stick, y up, in [-1, 1]
    void SetScreenSize(float width, float height) { screenSize_ = {width, height}; }
    // The window lost the focus this frame (the player looked away).
    void SetFocusLost() { focusLost_ = true; }
    void EndFrame();

    // --- reading -----------------------------------------------------------------------------
    bool PointerHeld() const { return pointerHeld_; }
    bool PointerPressed() const { return pointerPressed_; }
    bool PointerReleased() const { return pointerReleased_; }
    // Pixels, origin at the bottom-left corner, y up (the same frame as camera projection).
    Vector2 PointerPosition() const { return pointerPosition_; }
    bool KeyHeld(Key key) const { return keys_[Index(key)]; }
    bool KeyPressed(Key key) const { return keysPressed_[Index(key)]; }
    Vector2 Stick() const { return stick_; }
    Vector2 ScreenSize() const { return screenSize_; }
    bool FocusLost() const { return focusLost_; }

private:
    static size_t Index(Key key) { return static_cast<size_t>(key); }
    bool pointerHeld_ = false, pointerPressed_ = false, pointerReleased_ = false;
    Vector2 pointerPosition_{};
    std::array<bool, static_cast<size_t>(Key::Count)> keys_{}, keysPressed_{};
    Vector2 stick_{};
    Vector2 screenSize_{1080.0f, 1920.0f};
    bool focusLost_ = false;
};

// The on-screen floating joystick: it appears where the pointer goes down and reports how far
// the pointer has been dragged from there, as two values in [-1, 1] (a drag of `radius` pixels
// or more is full). Keys (WASD, arrows) and the gamepad stick drive the same two values when
// the pointer is not held.
class FloatingJoystick {
public:
    // Reads this frame's input. `blockPointer` keeps the stick from taking a press that the
    // interface has already used (a button under the finger).
    void Update(const Input& input, bool blockPointer = false);

    float Horizontal() const { return value_.x; }
    float Vertical() const { return value_.y; }
    Vector2 Value() const { return value_; }
    bool Visible() const { return touching_; }
    Vector2 Origin() const { return origin_; }  // where the finger went down (screen pixels)
    Vector2 Knob() const { return knob_; }

    float radius = 120.0f;  // screen pixels for full deflection
    float deadZone = 0.0f;  // values below this are zero
    bool snapAxes = false;  // snap each axis to -1, 0 or 1

    // Lets a test or the autopilot hold the stick without a pointer.
    void SetOverride(bool active, Vector2 value = {});

private:
    Vector2 value_{}, origin_{}, knob_{};
    bool touching_ = false;
    bool overridden_ = false;
    Vector2 overrideValue_{};
};

}  // namespace dg
