#pragma once

#include "platform/math/color.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"

namespace dg {

// An on/off switch. A tap on it flips it; SetIsOn from code also raises onValueChanged when
// the state changes (SetIsOnWithoutNotify does not).
class Toggle : public Component {
    DG_COMPONENT(Toggle)
public:
    bool interactable = true;
    Event<bool> onValueChanged;
    Color onColor{0.3f, 0.8f, 0.55f, 1.0f};
    Color offColor{0.35f, 0.38f, 0.42f, 1.0f};

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on) { isOn_ = on; }
    void Click();

private:
    bool isOn_ = false;
};

}  // namespace dg
