#pragma once

#include "platform/math/rect.h"
#include "platform/scene/object.h"
#include "platform/ui/ui_layout.h"

namespace dg {

class Component;
class Scene;

// A keyboard and gamepad focus over the interface's buttons and toggles, so that every screen
// works without a pointer: a step moves it to the nearest widget in that direction, Activate
// clicks it. The focus stays inside the panel drawn on top (a card panel over the HUD keeps
// it), and it is dropped when its widget leaves the screen. With nothing focused, a step or
// Activate picks the panel's main action: its biggest widget, else its top-left one.
//
// The layout is built afresh on every call from the scene as it is then.
class UiFocus {
public:
    enum class Direction { Up, Down, Left, Right };

    void Step(const Scene& scene, const UiScreen& screen, Direction direction);
    // Clicks the focused widget (the panel's main action when none is); false when the screen
    // has no widget to click.
    bool Activate(const Scene& scene, const UiScreen& screen);
    void Clear() { focused_.reset(); }

    // The focused widget while it is on screen, or null.
    Component* Focused() const;

private:
    struct Target {
        Component* widget = nullptr;
        Rect rect;
        GameObject* panel = nullptr;  // the canvas child that holds it
    };
    // The widgets that can take the focus, in draw order; false when there is none.
    bool Collect(const Scene& scene, const UiScreen& screen);
    const Target& Default() const;  // needs a target

    UiLayout layout_;
    std::vector<Target> targets_;
    Ref<Component> focused_;
};

}  // namespace dg
