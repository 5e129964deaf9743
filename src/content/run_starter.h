#pragma once

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace dg {

class ExperienceSystem;
class MainModule;
class MobMovingSystem;
class RunStats;
class WaveManager;

// Starts the run as soon as the game scene is up, and ends it when the player's craft is
// destroyed: the stand-in for the stage flow's start control and game over. It switches the
// camera to the run view, unlocks input, starts the chapter, keeps the experience threshold on
// the chapter's level curve and, at the end, pauses the game and locks input.
class RunStarter : public Component {
    DG_COMPONENT(RunStarter)
public:
    Ref<WaveManager> waves;
    Ref<MobMovingSystem> mobs;
    Ref<MainModule> player;
    Ref<ExperienceSystem> experience;
    Ref<RunStats> stats;

    void Start() override;

    // The threshold of the next level: the level curve at level / 50.
    void PlayerLevelUp(int level);
    void GameOver();
};

}  // namespace dg
