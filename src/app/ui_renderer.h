#pragma once

#include "app/screen_mapping.h"
#include "platform/ui/ui_layout.h"

struct ImDrawList;

namespace dg {

class FloatingJoystick;
class ImGuiLayer;
class Scene;
class UiFocus;
class UiPointer;

// Draws the interface widgets of the scene's Canvas trees with ImGui on the 1080 x 1920
// canvas fitted into the window: images and panels as rounded shapes with their colour and
// fill, texts with their markup, buttons with hover and press feedback, toggles as switches,
// sliders as bars, and a gold ring around the widget that has the keyboard focus. Then the
// floating joystick, a faint ring and knob, while it is held.
// Call inside an ImGui frame, after the world labels.
class UiRenderer {
public:
    void Draw(const Scene* scene, ImGuiLayer& layer, const ScreenMapping& mapping,
              const UiPointer& pointer, const UiFocus* focus = nullptr);
    void DrawJoystick(const FloatingJoystick& joystick, const ScreenMapping& mapping) const;

private:
    void DrawNode(ImDrawList* list, const UiNode& node, ImGuiLayer& layer,
                  const ScreenMapping& mapping, const UiPointer& pointer) const;
    UiLayout layout_;
};

}  // namespace dg
