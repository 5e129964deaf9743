/*
 * Flattens a scene's active canvas trees into one list in draw order, each object with its
 * rectangle. Build gathers the outermost canvases, sorts them and sends Visit down each tree,
 * where every rectangle becomes the parent box of the next level. Later nodes lie above earlier
 * ones, so a search for the topmost object runs backwards.
 */
#include "platform/ui/ui_layout.h"

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/ui/canvas.h"

namespace dg {

namespace {
Canvas* EnabledCanvas(const GameObject& object) {
    Canvas* c = object.GetComponent<Canvas>();
    return c && c->Enabled() ? c : nullptr;
}
}  // namespace

bool IsUnderCanvas(const GameObject& object) {
    // The walk starts at the object itself, so a canvas root counts as being under a canvas.
    for (const Transform* t = &object.transform(); t; t = t->Parent()) {
        if (EnabledCanvas(t->gameObject())) return true;
    }
    return false;
}

void UiLayout::Build(const Scene& scene, const UiScreen& screen) {
    screen_ = screen;
    nodes_.clear();
    roots_.clear();
    for (const auto& o : scene.Objects()) {
        if (!o || !o->IsAlive() || !o->ActiveInHierarchy() || !EnabledCanvas(*o)) continue;
        const Transform* parent = o->transform().Parent();
        if (parent && IsUnderCanvas(parent->gameObject())) continue;  // nested: drawn in its tree
        roots_.push_back(o.get());
    }
    // Insertion sort: stable, allocation-free, and there are only a few canvases.
    for (size_t i = 1; i < roots_.size(); ++i) {
        GameObject* moving = roots_[i];
        const int order = EnabledCanvas(*moving)->sortOrder;
        size_t j = i;
        // The strict comparison keeps ties in scene order: sort orders 1, 0, 1 become 0, 1, 1 with
        // the two ones unswapped.
        while (j > 0 && EnabledCanvas(*roots_[j - 1])->sortOrder > order) {
            roots_[j] = roots_[j - 1];
            --j;
        }
        roots_[j] = moving;
    }
    const Rect whole = screen.CanvasBounds();
    for (GameObject* root : roots_)
        Visit(*root, whole, 0);
}

void UiLayout::Visit(GameObject& object, const Rect& parent, int depth) {
    // Checking the object's own flag is enough: Build has checked the root's ancestors, and the
    // walk never goes below an inactive object.
    if (!object.ActiveSelf() || !object.IsAlive()) return;
    UiNode node;
    node.object = &object;
    node.depth = depth;
    const RectTransform* rt = object.GetComponent<RectTransform>();
    // A root takes the whole screen's box even when it has a RectTransform.
    node.rect = rt && depth > 0 ? rt->ComputeRect(parent, screen_) : parent;
    if (rt) {
        float z = object.transform().EulerAngles().z;
        // Angles above 180 become the equal negative turn: 350 becomes -10.
        node.rotation = z > 180.0f ? z - 360.0f : z;
    }
    nodes_.push_back(node);
    const Rect rect = node.rect;
    for (Transform* child : object.transform().Children())
        Visit(child->gameObject(), rect, depth + 1);
}

}  // namespace dg
