/*
 * Pairs each tracked craft with an arrow object and lays the arrows out again in LateUpdate. Add
 * and Remove change that list, while UpdateInfo and UpdateColor look a craft up in it to reach its
 * arrow. The layout drops entries whose craft is gone, asks Place where the line from the player
 * leaves the view, and clamps the resulting screen point. Once all points are gathered,
 * SpreadArrows parts them and the arrows are moved; shown_ and points_ must match index for index
 * until then.
 */
#include "interface/pointer_system.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "interface/arrow_spread.h"
#include "interface/pointer.h"
#include "interface/pointer_ui.h"
#include "platform/math/mathf.h"
#include "platform/math/plane.h"
#include "platform/math/rect.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace dg {

void PointerSystem::Awake() {
    if (PointerSystem* previous = scene().services().Replace(*this)) scene().Destroy(previous);
}

void PointerSystem::OnDestroy() {
    scene().services().Remove(*this);
}

// The result points into pointers_, so it holds only until the next push_back or erase.
PointerInfo* PointerSystem::Find(const Pointer& pointer) {
    for (PointerInfo& info : pointers_) {
        if (info.pointerObject.get() == &pointer) return &info;
    }
    return nullptr;
}

void PointerSystem::Add(Pointer& pointerObject) {
    if (Find(pointerObject)) return;  // a pooled body enabled again while still listed
    const Prefab* templ = pointerObject.isBoss ? bossPointerTemplate : pointerUITemplate;
    PointerInfo info{Ref<Pointer>(&pointerObject), {}};
    // Without a template the craft is still listed, with an empty pointerUI that the other methods
    // skip.
    if (templ) {
        GameObject& arrow = scene().Instantiate(*templ, arrowsParent);
        info.pointerUI = Ref<PointerUI>(arrow.GetComponent<PointerUI>());
        arrow.SetActive(false);  // until the first placement says the craft is off screen
    }
    pointers_.push_back(info);
}

void PointerSystem::Remove(const Pointer& pointerObject) {
    for (auto it = pointers_.begin(); it != pointers_.end(); ++it) {
        if (it->pointerObject.get() != &pointerObject) continue;
        if (PointerUI* ui = it->pointerUI.get()) scene().Destroy(&ui->gameObject());
        // Erasing invalidates the iterator, so the loop has to end here; Add lists a craft once,
        // so no second match is left behind.
        pointers_.erase(it);
        return;
    }
}

void PointerSystem::UpdateInfo(const Pointer& pointer, int count) {
    if (PointerInfo* info = Find(pointer); info && info->pointerUI)
        info->pointerUI->UpdateInfo(count);
}

void PointerSystem::UpdateColor(const Pointer& pointer, Color color) {
    if (PointerInfo* info = Find(pointer); info && info->pointerUI)
        info->pointerUI->SetColor(color);
}

PointerPlacement PointerSystem::Place(const std::array<Plane, 6>& planes, Vector3 from,
                                      Vector3 to) {
    const Vector3 v = to - from;
    const float length = v.Magnitude();
    // A craft on the player's own point gives no direction for a ray, so it counts as not visible.
    if (length <= 0.00001f) return {};
    const Ray ray(from, v);
    float d = std::numeric_limits<float>::infinity();
    for (const Plane& plane : planes) {
        float enter = 0.0f;
        if (plane.Raycast(ray, enter)) d = std::min(d, enter);
    }
    // The nearest plane hit is where the line leaves the view. With the craft 50 away and that
    // plane at 20, f is 20, the arrow shows and sits at 0.85 * 20 = 17. With the plane at 80, or
    // no hit at all, f is the full 50 and no arrow is needed.
    const float f = std::clamp(d, 0.0f, length);
    return {f < length, ray.GetPoint(EDGE_FRACTION * f)};
}

void PointerSystem::LateUpdate() {
    // Entries whose craft went without a word (destroyed with its scene object).
    std::erase_if(pointers_, [this](const PointerInfo& info) {
        if (info.pointerObject) return false;
        // The arrow is an object of its own, so it must go together with its entry.
        if (PointerUI* ui = info.pointerUI.get()) scene().Destroy(&ui->gameObject());
        return true;
    });
    const bool betweenRuns = std::any_of(
        hiddenUnder.begin(), hiddenUnder.end(),
        [](const Ref<GameObject>& screen) { return screen && screen->ActiveInHierarchy(); });
    if (betweenRuns) {
        // Entries stay listed, so the first LateUpdate after the screens close brings the needed
        // arrows back.
        for (const PointerInfo& info : pointers_)
            if (PointerUI* ui = info.pointerUI.get()) ui->gameObject().SetActive(false);
        return;
    }
    if (!cam || !player) return;
    const std::array<Plane, 6> planes = cam->CalculateFrustumPlanes();
    const Vector3 from = player->Position();
    const Vector3 fromScreen = cam->WorldToScreenPoint(from);
    const float width = cam->PixelWidth(), height = width / cam->Aspect();
    // A smaller view would give std::clamp a low bound above its high one, which is undefined.
    // With margins of 90 and 400, the view must be wider than 180 and higher than 490 pixels.
    const bool roomy = width > 2.0f * margin && height > margin + topMargin;
    const Rect bounds = roomy ? Rect::MinMaxRect(margin, margin, width - margin, height - topMargin)
                              : Rect{0.0f, 0.0f, width, height};
    shown_.clear();
    points_.clear();
    for (const PointerInfo& info : pointers_) {
        PointerUI* ui = info.pointerUI.get();
        if (!ui) continue;
        // No check on pointerObject is needed, since the erase above has removed the entries
        // without a craft.
        const Vector3 to = info.pointerObject->transform().Position();
        const PointerPlacement placement = Place(planes, from, to);
        ui->gameObject().SetActive(placement.visible);
        // Hidden arrows stay out of both lists, so they push no visible arrow aside.
        if (!placement.visible) continue;
        Vector3 screen = cam->WorldToScreenPoint(placement.world);
        if (roomy) {
            screen.x = std::clamp(screen.x, margin, width - margin);
            screen.y = std::clamp(screen.y, margin, height - topMargin);
        }
        // The head points along the line as the player sees it, from the craft's own screen
        // point toward the arrow: under a tilted camera that is not the line's angle on the
        // water. It keeps that angle when the arrow is moved aside below.
        const Vector3 v = to - from;
        float degrees = std::atan2(v.z, v.x) * Mathf::RAD2_DEG - 90.0f;
        const float sx = screen.x - fromScreen.x, sy = screen.y - fromScreen.y;
        // Within a pixel of the craft's point the screen direction means little, and the world
        // angle stands. The 90 is taken off because atan2 counts from the x axis while the head
        // points up at 0: an offset of (0, 100) gives 0, and (100, 0) gives -90, to the right.
        if (sx * sx + sy * sy > 1.0f) degrees = std::atan2(sy, sx) * Mathf::RAD2_DEG - 90.0f;
        shown_.push_back({ui, degrees});
        points_.push_back({screen.x, screen.y});
    }
    SpreadArrows(points_, spacing, bounds, {fromScreen.x, fromScreen.y});
    for (size_t i = 0; i < shown_.size(); ++i) {
        shown_[i].ui->UpdateTransform({points_[i].x, points_[i].y, 0.0f},
                                      Quaternion::Euler(0.0f, 0.0f, shown_[i].degrees));
    }
}

}  // namespace dg
