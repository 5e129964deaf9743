/*
 * Turns pointer presses, moves and releases into clicks and slider drags. Each of them hit-tests a
 * fresh layout through WidgetAt, which also overwrites the shared pressedRect_ on a hit. Press
 * records the widget, Move keeps a held slider following the pointer even outside its box, and
 * Release clicks if the pointer is still over the widget that was pressed.
 */
#include "platform/ui/ui_pointer.h"

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"

namespace dg {

namespace {

// The widget of this object that takes the pointer, if any.
Component* PointerTarget(const GameObject& object) {
    for (const auto& c : object.Components()) {
        if (!c->ActiveAndEnabled()) continue;
        // Buttons and toggles take the pointer even when not interactable, so they still block
        // what lies beneath; a display slider lets it through.
        if (dynamic_cast<Button*>(c.get()) || dynamic_cast<Toggle*>(c.get())) return c.get();
        if (auto* s = dynamic_cast<Slider*>(c.get()); s && s->interactable) return s;
    }
    return nullptr;
}

}  // namespace

Component* UiPointer::WidgetAt(const Scene& scene, Vector2 screen, const UiScreen& layout) {
    layout_.Build(scene, layout);
    const Vector2 p = layout.ScreenToCanvas(screen);
    const auto& nodes = layout_.Nodes();
    // Searching in reverse draw order finds the topmost widget first.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        if (!it->rect.Contains(p)) continue;
        if (Component* target = PointerTarget(*it->object)) {
            pressedRect_ = it->rect;
            return target;
        }
    }
    return nullptr;
}

bool UiPointer::Press(const Scene& scene, Vector2 screen, const UiScreen& layout) {
    Component* target = WidgetAt(scene, screen, layout);
    // Must be set before DragSlider, which reads it together with the box WidgetAt has just
    // stored. A press on empty space clears it.
    pressed_ = target;
    hovered_ = target;
    if (target) DragSlider(layout.ScreenToCanvas(screen));
    return target != nullptr;
}

void UiPointer::Move(const Scene& scene, Vector2 screen, const UiScreen& layout) {
    hovered_ = WidgetAt(scene, screen, layout);
    if (pressed_) {
        // Re-find the pressed widget's box: the one found by WidgetAt may be another widget.
        layout_.Build(scene, layout);
        for (const UiNode& n : layout_.Nodes()) {
            if (n.object == &pressed_->gameObject()) pressedRect_ = n.rect;
        }
        DragSlider(layout.ScreenToCanvas(screen));
    }
}

bool UiPointer::Release(const Scene& scene, Vector2 screen, const UiScreen& layout) {
    if (!pressed_) {
        hovered_ = WidgetAt(scene, screen, layout);
        return false;
    }
    Component* pressed = pressed_.get();
    // The press is cleared before the click, so listeners run with no widget held.
    pressed_.reset();
    Component* under = WidgetAt(scene, screen, layout);
    hovered_ = under;
    if (under == pressed) {
        if (auto* b = dynamic_cast<Button*>(pressed))
            b->Click();
        else if (auto* t = dynamic_cast<Toggle*>(pressed))
            t->Click();
    }
    // True means the press belonged to the interface, even when it ended elsewhere without a
    // click.
    return true;
}

void UiPointer::DragSlider(Vector2 canvasPoint) {
    auto* slider = dynamic_cast<Slider*>(pressed_.get());
    // Held buttons and toggles leave here, and an empty box would divide by zero.
    if (!slider || pressedRect_.width <= 0.0f) return;
    // For a box at x 100 and 400 wide, a pointer at 300 gives 0.5. One at 600 gives 1.25, which
    // the slider limits to its maximum.
    slider->SetNormalizedValue((canvasPoint.x - pressedRect_.x) / pressedRect_.width);
}

}  // namespace dg
