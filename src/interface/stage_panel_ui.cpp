/*
 * Colours passed stage markers; a lower stage later does not reset those already coloured.
 */
#include "interface/stage_panel_ui.h"

namespace dg {

void StagePanelUI::UpdatePanel(int stage) {
    for (size_t i = 0; i < stageImages.size() && static_cast<int64_t>(i) < stage; ++i) {
        if (Image* image = stageImages[i].get()) image->color = color;
    }
}

}  // namespace dg
