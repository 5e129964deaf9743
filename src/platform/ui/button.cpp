/*
 * Raises the click event, but only while the button is interactable, active and enabled.
 */
#include "platform/ui/button.h"

namespace dg {

void Button::Click() {
    if (interactable && ActiveAndEnabled()) onClick.Invoke();
}

}  // namespace dg
