#pragma once

#include "platform/scene/component.h"
#include "platform/scene/event.h"

namespace dg {

// A tappable area over its object's rectangle. A click is a press and a release on it;
// releasing elsewhere cancels. Drawn with the Image on its object if it has one (tinted when
// hovered and pressed), else as a default panel; its label is a Text child.
class Button : public Component {
    DG_COMPONENT(Button)
public:
    bool interactable = true;
    Event<> onClick;

    // What a completed tap does: raises onClick when interactable and live.
    void Click();
};

}  // namespace dg
