/*
 * Listens to two events of the wave manager on the same object: the end of a pass shows a popup at
 * the craft, and a passed minute may scale the chapter's parameters.
 */
#include "enemies/wave_cycle_system.h"

#include "enemies/wave_manager.h"
#include "interface/text_pool.h"
#include "platform/scene/engine.h"
#include "platform/services/log.h"

namespace dg {

void WaveCycleSystem::Start() {
    waveManager_ = GetComponent<WaveManager>();
    if (WaveManager* manager = waveManager_.get()) {
        endToken_ = manager->OnChapterEnd.Add([this](ChapterConfig& c) { ChapterEnds(c); });
        minuteToken_ = manager->OnMinutePassed.Add(
            [this](ChapterConfig& c, int minute) { MinutePassed(c, minute); });
    }
}

void WaveCycleSystem::OnDestroy() {
    // Both listeners capture this component, so they have to be removed before it goes away.
    if (WaveManager* manager = waveManager_.get()) {
        manager->OnChapterEnd.Remove(endToken_);
        manager->OnMinutePassed.Remove(minuteToken_);
    }
}

void WaveCycleSystem::ChapterEnds(ChapterConfig& /*config*/) {
    WaveManager* manager = waveManager_.get();
    const Vector3 craft = manager && manager->playerTransform ? manager->playerTransform->Position()
                                                              : transform().Position();
    TextPool::ShowPopup(scene(), NEW_CHAPTER_TEXT, craft);
}

void WaveCycleSystem::MinutePassed(ChapterConfig& config, int minute) {
    if (minute <= 4) return;
    engine().log().Debug("minute");
    // The config is the manager's run-time copy, the one its later spawns take their enemy rows
    // from.
    config.IncreaseParamsBy(paramsMultiplier);
}

}  // namespace dg
