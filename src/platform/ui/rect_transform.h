#pragma once

#include "platform/math/rect.h"
#include "platform/math/vector2.h"
#include "platform/scene/component.h"

namespace dg {

// Where the screen's reference canvas sits: the screen's size in pixels and the screen point
// of the canvas's bottom-left corner (the canvas is centred, so on a wider screen it has room
// left and right). Screen and canvas share their unit and their y-up orientation.
struct UiScreen {
    Vector2 size{1080.0f, 1920.0f};
    Vector2 canvasOrigin{};

    static UiScreen Centered(Vector2 screenSize);
    // The whole screen in canvas pixels: what a canvas root spans, so that interface anchored
    // to an edge or a corner sits at the window's, and a full-screen dim covers all of it,
    // whatever the window's shape. On the reference screen it is the canvas itself.
    Rect CanvasBounds() const { return {-canvasOrigin.x, -canvasOrigin.y, size.x, size.y}; }
    Vector2 ScreenToCanvas(Vector2 screen) const { return screen - canvasOrigin; }
    Vector2 CanvasToScreen(Vector2 canvas) const { return canvas + canvasOrigin; }
};

// The layout rectangle of an interface object, in canvas pixels (origin bottom-left, y up),
// relative to the rectangle of the nearest ancestor that has one (the canvas for the top
// level):
//   anchor box = parent box between anchorMin and anchorMax (fractions of the parent);
//   size       = anchor box size + sizeDelta;
//   the pivot point (a fraction of our own box) sits at the point `pivot` of the anchor box
//   moved by anchoredPosition.
// With both anchors at one point, sizeDelta is simply the size.
//
// Overlay mode (screenSpacePosition): the pivot sits at the object's world position read as
// screen pixels, as a screen-space overlay does; anchors are then ignored.
//
// The object's scale (x, y) scales the box about the pivot; its world rotation about z turns
// what it draws (counter-clockwise on screen for positive angles).
class RectTransform : public Component {
    DG_COMPONENT(RectTransform)
public:
    RectTransform() = default;
    // A box of `size` anchored at one point of the parent.
    RectTransform(Vector2 anchor, Vector2 anchoredPosition, Vector2 size,
                  Vector2 pivot = {0.5f, 0.5f})
        : anchorMin(anchor),
          anchorMax(anchor),
          anchoredPosition(anchoredPosition),
          sizeDelta(size),
          pivot(pivot) {}

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 anchoredPosition{};
    Vector2 sizeDelta{100.0f, 100.0f};
    Vector2 pivot{0.5f, 0.5f};
    bool screenSpacePosition = false;

    // Stretches over the whole parent (anchors 0 and 1, no size change).
    void StretchToParent();

    // The box given the parent's box.
    Rect ComputeRect(const Rect& parent, const UiScreen& screen = {}) const;
    // The box on the canvas, walking up through the ancestors' rectangles.
    Rect CanvasRect(const UiScreen& screen = {}) const;
    // Places the pivot at `offset` from the parent's pivot point (what "local position" means
    // for an interface object) by adjusting anchoredPosition.
    void SetLocalPosition(Vector2 offset, const UiScreen& screen = {});
};

}  // namespace dg
