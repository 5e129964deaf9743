#pragma once

#include <string>

#include "platform/math/vector3.h"
#include "platform/scene/component.h"
#include "platform/ui/text.h"

namespace dg {

// A text label in the world shown for 1 s, then returned to the text pool. Any movement or
// fading is authored on the template.
class PopupText : public Component {
    DG_COMPONENT(PopupText)
public:
    Ref<dg::Text> text;

    static constexpr float LIFETIME = 1.0f;

    void Show(const std::string& message, Vector3 position);

private:
    Routine Active();
};

}  // namespace dg
