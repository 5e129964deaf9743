#pragma once

#include "platform/scene/component.h"

namespace dg {

// The root of an interface tree. Its rectangle is the whole reference canvas (1080 x 1920,
// portrait, origin bottom-left, y up). Trees are drawn in ascending sort order (ties: in the
// order the canvases were made); inside a tree, in hierarchy order: a parent before its
// children, the first child behind its later siblings.
class Canvas : public Component {
    DG_COMPONENT(Canvas)
    DG_LISTED(Canvas)
public:
    int sortOrder = 0;

    static constexpr float REFERENCE_WIDTH = 1080.0f;
    static constexpr float REFERENCE_HEIGHT = 1920.0f;
};

}  // namespace dg
