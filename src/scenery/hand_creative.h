#pragma once

#include "platform/math/vector2.h"
#include "platform/scene/component.h"

namespace dg {

class Animator;
class GameObject;

// The pointer hand of the menu, an overlay placed by screen pixels. While the player's
// pointer is in use the hand sits on it and presses with it ("Down", "Up"). Left alone for
// `idleDelay` seconds (and at first) it shows a new player what to do: press under the craft
// at `demoFrom` and drag to `demoTo` (fractions of the screen, so it fits any window shape).
class HandCreative : public Component {
    DG_COMPONENT(HandCreative)
public:
    static constexpr float DEMO_PERIOD = 2.4f;  // seconds of one press, drag and release

    Animator* animator = nullptr;
    GameObject* pressMark = nullptr;  // shown while the hand presses
    Vector2 demoFrom{0.3f, 0.46f};
    Vector2 demoTo{0.66f, 0.54f};
    float idleDelay = 3.0f;

    void Update() override;
    bool Pressing() const { return pressing_; }
    bool ShowingDemo() const { return idle_ >= idleDelay; }

private:
    void Press(bool down);

    float idle_ = 1e9f;  // seconds since the player last touched; the demo runs at first
    float demoTime_ = 0.0f;
    bool pressing_ = false;
};

}  // namespace dg
