/*
 * Fills the plate once, at Start: a boss gets the fixed text and its sprite, any other craft a
 * random handle.
 */
#include "interface/nick_panel_ui.h"

#include "platform/render/sprite_renderer.h"
#include "platform/scene/engine.h"
#include "platform/services/random.h"
#include "platform/ui/text.h"

namespace dg {

void NickPanelUI::Start() {
    if (isBoss) {
        SetBoss(bossSprite);
        return;
    }
    if (!nickText) return;
    Random& random = engine().random();
    // Handled apart because an empty list has no index to draw.
    if (names.empty()) {
        nickText->text = "Player" + std::to_string(random.Range(100, 9999));
    } else {
        nickText->text =
            names[static_cast<size_t>(random.Range(0, static_cast<int>(names.size())))];
    }
}

void NickPanelUI::SetBoss(const std::string& sprite) {
    if (nickText) nickText->text = BOSS_TEXT;
    if (flagImage) flagImage->sprite = sprite;
}

}  // namespace dg
