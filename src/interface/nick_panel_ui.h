#pragma once

#include <string>
#include <vector>

#include "platform/scene/component.h"

namespace dg {

class SpriteRenderer;
class Text;

// The name plate over a marked craft: a made-up player's handle, or "BOSS" over a boss.
// `names` are the handles to draw from; without any the plate reads "Player" and a number.
class NickPanelUI : public Component {
    DG_COMPONENT(NickPanelUI)
public:
    static constexpr const char* BOSS_TEXT = "BOSS";

    bool isBoss = false;
    std::string bossSprite;
    Ref<Text> nickText;
    Ref<SpriteRenderer> flagImage;
    std::vector<std::string> names;

    void Start() override;
    void SetBoss(const std::string& sprite);
};

}  // namespace dg
