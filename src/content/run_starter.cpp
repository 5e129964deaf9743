/*
 * Puts the game into its running state, then ties the craft's destruction to the end of the run
 * and each level reached to a new experience threshold. The chapter starts before the first
 * threshold is set and before the mob handlers are passed to the statistics, as both read what the
 * wave and mob systems hold by then. A linked system that is absent is skipped.
 */
#include "content/run_starter.h"

#include <vector>

#include "content/run_stats.h"
#include "enemies/mob_handler.h"
#include "enemies/mob_moving_system.h"
#include "enemies/wave_manager.h"
#include "progression/experience_system.h"
#include "services/camera_config.h"
#include "services/game_config.h"
#include "services/input_system.h"
#include "ship/main_module.h"

namespace dg {

void RunStarter::Start() {
    GameConfig::SetPause(false);
    if (CameraConfig* camera = CameraConfig::instance.get()) camera->SetNormalMode();
    if (InputSystem* input = InputSystem::instance.get()) input->Unlock();
    // The callbacks capture a Ref, not a bare `this`, and do nothing once it yields null.
    Ref<RunStarter> self(this);
    if (MainModule* main = player.get()) {
        main->OnShipDestroyed.Add([self] {
            if (RunStarter* me = self.get()) me->GameOver();
        });
    }
    if (ExperienceSystem* exp = experience.get()) {
        exp->OnLevelReached.Add([self](int level) {
            if (RunStarter* me = self.get()) me->PlayerLevelUp(level);
        });
    }
    if (WaveManager* manager = waves.get()) manager->StartChapter();
    PlayerLevelUp(0);
    // The chapter's start made the fixed set of mob handlers.
    if (RunStats* s = stats.get(); s && mobs) {
        std::vector<MobHandler*> handlers;
        for (const MobData& d : mobs->Mobs())
            handlers.push_back(d.mobHandler);
        s->WatchHandlers(handlers);
    }
}

void RunStarter::PlayerLevelUp(int level) {
    WaveManager* manager = waves.get();
    ExperienceSystem* exp = experience.get();
    if (!manager || !exp || !manager->_chapter) return;
    // The cast keeps the fraction: level 25 reads the curve at 0.5, where integer division would
    // give 0.
    exp->SetExperienceForLevel(
        manager->_chapter->GetLevelByTime(static_cast<float>(level) / 50.0f));
}

void RunStarter::GameOver() {
    if (WaveManager* manager = waves.get()) manager->Stop();
    if (InputSystem* input = InputSystem::instance.get()) input->Lock();
    GameConfig::SetPause(true);
    if (RunStats* s = stats.get()) s->MarkGameOver();
}

}  // namespace dg
