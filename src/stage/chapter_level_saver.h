#pragma once

#include "platform/scene/component.h"
#include "platform/scene/event.h"

namespace dg {

class BGChanger;
class WaveManager;

// Each time the chapter comes round again the player has reached a new level: it is kept in
// the store under "CurrentLevel" (the key the background and the shop's panels read when a
// run begins), and the background changes to that level's at once.
class ChapterLevelSaver : public Component {
    DG_COMPONENT(ChapterLevelSaver)
public:
    WaveManager* waveManager = nullptr;
    BGChanger* background = nullptr;

    void Start() override;
    void OnDestroy() override;

private:
    void LevelUp();

    EventToken token_{};
};

}  // namespace dg
