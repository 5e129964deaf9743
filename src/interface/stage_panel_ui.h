#pragma once

#include <vector>

#include "platform/math/color.h"
#include "platform/scene/component.h"
#include "platform/ui/image.h"

namespace dg {

// A row of stage markers; the ones already passed take `color`.
class StagePanelUI : public Component {
    DG_COMPONENT(StagePanelUI)
public:
    std::vector<Ref<Image>> stageImages;
    Color color = Color::Yellow();

    // Colours the first `stage` markers (as many as exist).
    void UpdatePanel(int stage);
};

}  // namespace dg
