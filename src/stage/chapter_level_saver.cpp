/*
 * Counts finished chapters: Start subscribes to the wave manager's OnChapterEnd, LevelUp raises
 * the stored level and switches the background to match, and OnDestroy takes the subscription
 * back.
 */
#include "stage/chapter_level_saver.h"

#include <limits>

#include "enemies/wave_manager.h"
#include "platform/scene/engine.h"
#include "platform/store/settings_store.h"
#include "scenery/bg_changer.h"

namespace dg {

void ChapterLevelSaver::Start() {
    if (!waveManager) return;
    token_ = waveManager->OnChapterEnd.Add([self = Ref<ChapterLevelSaver>(this)](ChapterConfig&) {
        if (self) self->LevelUp();
    });
}

void ChapterLevelSaver::OnDestroy() {
    if (waveManager) waveManager->OnChapterEnd.Remove(token_);
}

void ChapterLevelSaver::LevelUp() {
    SettingsStore& store = engine().store();
    const int32_t level = store.GetInt(BGChanger::CURRENT_LEVEL_KEY, 0);
    // Stays put at the largest int32_t, where adding one would overflow.
    const int32_t next = level < std::numeric_limits<int32_t>::max() ? level + 1 : level;
    store.SetInt(BGChanger::CURRENT_LEVEL_KEY, next);
    if (background) background->ChangeBG(background->PackFor(next));
}

}  // namespace dg
