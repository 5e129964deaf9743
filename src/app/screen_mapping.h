#pragma once

#include "app/imgui_layer.h"
#include "platform/math/vector2.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace dg {

// The frames of one window, and the conversions between them.
//
// - window: SDL's window coordinates (mouse events, ImGui), origin top-left, y down;
// - screen: what the game sees (pointer, camera projection, overlay interface), origin
//   bottom-left, y up, in reference-canvas pixels: the window divided by the canvas scale.
//   A 540 x 960 window is a 1080 x 1920 screen; a landscape window is 1920 tall and wider;
// - canvas: the 1080 x 1920 interface canvas centred in the screen, y up (platform/ui), or
//   y down as ImGuiLayer's CanvasTransform counts it.
//
// Keeping the screen in canvas pixels makes a joystick radius or a scripted touch mean the
// same at every window size.
struct ScreenMapping {
    float windowWidth = Canvas::REFERENCE_WIDTH;
    float windowHeight = Canvas::REFERENCE_HEIGHT;
    CanvasTransform canvas;  // canvas (y down) <-> window

    static ScreenMapping ForWindow(float width, float height) {
        ScreenMapping m;
        m.windowWidth = width > 0.0f ? width : 1.0f;
        m.windowHeight = height > 0.0f ? height : 1.0f;
        m.canvas = CanvasTransform::Fit(m.windowWidth, m.windowHeight);
        return m;
    }

    float Scale() const { return canvas.scale; }
    Vector2 ScreenSize() const { return {windowWidth / canvas.scale, windowHeight / canvas.scale}; }
    UiScreen Ui() const { return UiScreen::Centered(ScreenSize()); }

    Vector2 WindowToScreen(Vector2 w) const {
        return {w.x / canvas.scale, (windowHeight - w.y) / canvas.scale};
    }
    Vector2 ScreenToWindow(Vector2 s) const {
        return {s.x * canvas.scale, windowHeight - s.y * canvas.scale};
    }
    // Interface canvas (y up) to window.
    Vector2 UiCanvasToWindow(Vector2 c) const {
        return canvas.ToScreen({c.x, Canvas::REFERENCE_HEIGHT - c.y});
    }
    // Canvas with y down (images, input scripts) to screen.
    Vector2 TopDownCanvasToScreen(Vector2 c) const {
        return Ui().CanvasToScreen({c.x, Canvas::REFERENCE_HEIGHT - c.y});
    }
    // The inverse (to a float's rounding: a position that has no exact canvas value comes
    // back a hair off, which InputMapper allows for when it records).
    Vector2 ScreenToTopDownCanvas(Vector2 s) const {
        const Vector2 c = Ui().ScreenToCanvas(s);
        return {c.x, Canvas::REFERENCE_HEIGHT - c.y};
    }
};

}  // namespace dg
