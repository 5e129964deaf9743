#pragma once

#include "platform/math/vector2.h"
#include "platform/scene/object.h"
#include "platform/ui/ui_layout.h"

namespace dg {

class Component;
class Scene;

// Routes the primary pointer to the interface. A press on a button, a toggle or an interactive
// slider belongs to the interface until the release: the game should not see it (the
// joystick must not start under a button). A button or toggle is clicked when the release
// happens over the widget that was pressed. Non-interactable buttons still take the press,
// they just do nothing with it. The top-most widget under the pointer (last drawn) wins.
//
// Positions are screen pixels (origin bottom-left, y up); the layout is built afresh on every
// call from the scene as it is then.
class UiPointer {
public:
    // True when the press landed on a widget.
    bool Press(const Scene& scene, Vector2 screen, const UiScreen& layout);
    void Move(const Scene& scene, Vector2 screen, const UiScreen& layout);
    // True when the interface had the pointer (the release is its, too).
    bool Release(const Scene& scene, Vector2 screen, const UiScreen& layout);
    // Forgets the pressed widget without clicking (pointer lost, scene changed).
    void Cancel() { pressed_.reset(); }

    Component* Pressed() const { return pressed_.get(); }
    Component* Hovered() const { return hovered_.get(); }
    // The widget that would take a press here, or null.
    Component* WidgetAt(const Scene& scene, Vector2 screen, const UiScreen& layout);

private:
    void DragSlider(Vector2 screen);

    UiLayout layout_;
    Ref<Component> pressed_;
    Ref<Component> hovered_;
    Rect pressedRect_;
};

}  // namespace dg
