#pragma once

#include <vector>

#include "platform/math/rect.h"
#include "platform/ui/rect_transform.h"

namespace dg {

class GameObject;
class Scene;

// One interface object, placed.
struct UiNode {
    GameObject* object = nullptr;
    Rect rect;              // canvas pixels, origin bottom-left, y up
    float rotation = 0.0f;  // degrees about the screen's z, counter-clockwise
    int depth = 0;          // 0 for a canvas root
};

// Every canvas tree of a scene laid out in draw order: canvases by sort order, each tree
// parent before children, siblings in order. Inactive objects and their subtrees are left
// out. An object without a RectTransform takes its parent's rectangle. The storage is reused,
// so building every frame does not allocate once warm.
class UiLayout {
public:
    void Build(const Scene& scene, const UiScreen& screen);
    const std::vector<UiNode>& Nodes() const { return nodes_; }

private:
    void Visit(GameObject& object, const Rect& parent, int depth);

    std::vector<UiNode> nodes_;
    std::vector<GameObject*> roots_;
    UiScreen screen_;
};

// True when the object or one of its ancestors carries an enabled Canvas (it belongs to the
// interface, not the world).
bool IsUnderCanvas(const GameObject& object);

}  // namespace dg
