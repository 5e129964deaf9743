/*
 * Flips the toggle and stores the new state before onValueChanged tells its listeners.
 */
#include "platform/ui/toggle.h"

namespace dg {

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    onValueChanged.Invoke(on);
}

void Toggle::Click() {
    if (interactable && ActiveAndEnabled()) SetIsOn(!isOn_);
}

}  // namespace dg
