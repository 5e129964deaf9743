/*
 * Turns anchors, pivot and offsets into canvas rectangles, and back. ComputeRect places one box
 * inside a given parent box; CanvasRect gets that parent box through ParentRect, which recurses up
 * to the screen's canvas bounds, so each call recomputes the chain of ancestor rectangles.
 * SetLocalPosition solves the same anchor formula for anchoredPosition.
 */
#include "platform/ui/rect_transform.h"

#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"

namespace dg {

UiScreen UiScreen::Centered(Vector2 screenSize) {
    UiScreen s;
    s.size = screenSize;
    // Half the spare room goes on each side: a 1440 x 1920 screen gives {180, 0}. A screen
    // narrower than the canvas gives a negative x.
    s.canvasOrigin = {(screenSize.x - Canvas::REFERENCE_WIDTH) * 0.5f,
                      (screenSize.y - Canvas::REFERENCE_HEIGHT) * 0.5f};
    return s;
}

void RectTransform::StretchToParent() {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    anchoredPosition = {};
    sizeDelta = {};
}

Rect RectTransform::ComputeRect(const Rect& parent, const UiScreen& screen) const {
    const Vector2 scale{transform().LossyScale().x, transform().LossyScale().y};
    Vector2 size;
    Vector2 pivotPoint;
    if (screenSpacePosition) {
        const Vector3 p = transform().Position();
        pivotPoint = screen.ScreenToCanvas({p.x, p.y});
        size = sizeDelta;
    } else {
        const Vector2 boxMin{parent.x + parent.width * anchorMin.x,
                             parent.y + parent.height * anchorMin.y};
        const Vector2 boxMax{parent.x + parent.width * anchorMax.x,
                             parent.y + parent.height * anchorMax.y};
        // With a parent 1000 wide at x 0, anchors 0 and 1, sizeDelta.x -40 and a centred pivot,
        // the width is 960, the pivot sits at 500 and the left edge at 20.
        size = boxMax - boxMin + sizeDelta;
        pivotPoint = boxMin + Vector2::Scale(boxMax - boxMin, pivot) + anchoredPosition;
    }
    // Scaling waits until the pivot point is fixed, so the box grows about its pivot instead of
    // drifting.
    size = Vector2::Scale(size, scale);
    return {pivotPoint.x - size.x * pivot.x, pivotPoint.y - size.y * pivot.y, size.x, size.y};
}

namespace {
Rect ParentRect(const Transform& t, const UiScreen& screen) {
    for (const Transform* p = t.Parent(); p; p = p->Parent()) {
        // Ancestors without a RectTransform are passed over; the nearest one that has it supplies
        // the box.
        if (auto* rt = p->gameObject().GetComponent<RectTransform>()) return rt->CanvasRect(screen);
    }
    return screen.CanvasBounds();
}
}  // namespace

Rect RectTransform::CanvasRect(const UiScreen& screen) const {
    return ComputeRect(ParentRect(transform(), screen), screen);
}

void RectTransform::SetLocalPosition(Vector2 offset, const UiScreen& screen) {
    // Overlay mode must go off first, since ComputeRect ignores anchoredPosition while it is on.
    screenSpacePosition = false;
    Rect parent = ParentRect(transform(), screen);
    const Transform* p = transform().Parent();
    RectTransform* parentRt = p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
    const Vector2 parentPivot = parentRt ? Vector2{parent.x + parent.width * parentRt->pivot.x,
                                                   parent.y + parent.height * parentRt->pivot.y}
                                         : parent.Center();
    const Vector2 boxMin{parent.x + parent.width * anchorMin.x,
                         parent.y + parent.height * anchorMin.y};
    const Vector2 boxMax{parent.x + parent.width * anchorMax.x,
                         parent.y + parent.height * anchorMax.y};
    const Vector2 reference = boxMin + Vector2::Scale(boxMax - boxMin, pivot);
    // An object anchored at the left edge of a parent 1000 wide with a centred pivot needs
    // anchoredPosition.x 500 for an offset of 0.
    anchoredPosition = parentPivot + offset - reference;
}

}  // namespace dg
