#pragma once

#include <cstdint>

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

namespace dg {

// A skin's swatch: its button works once the skin is owned; the lock shows until then.
class SkinPanelUI : public Component {
    DG_COMPONENT(SkinPanelUI)
public:
    Ref<Button> mainButton;
    Ref<Image> lockImage;
    int32_t skinIndex = 0;

    void Activate(bool a) {
        if (mainButton) mainButton->interactable = a;
        if (lockImage) lockImage->gameObject().SetActive(!a);
    }
};

}  // namespace dg
