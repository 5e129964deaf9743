#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/math/vector3.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"

namespace dg {

class BonusGenerator;
class ChapterConfig;
class CurrencySystem;
class ExperienceSystem;
class MobMovingSystem;
class WaveManager;
class Wave;

// One play of the game scene: the menu after the scene loads, the start of the run behind the
// loading screen, the experience needed per level, the kill count, the best time saved every
// 10 s, and the end of the run (game over when the player's craft is destroyed, or stage
// completion). A new run always starts from a fresh load of the scene.
//
// References left empty by the scene assembly are looked up when the scene starts: the
// scene's wave manager, movement system, currency system and bonus generator, the experience
// system on the player's craft, and the wave manager's authored chapter.
class StageManager : public Component {
    DG_COMPONENT(StageManager)
public:
    static constexpr const char* BEST_TIME_KEY = "BestTime";
    static constexpr float BEST_TIME_PERIOD = 10.0f;
    static constexpr float BOTS_PERIOD = 0.5f;
    static constexpr int TARGET_FRAME_RATE = 60;
    // Levels 0 to 50 span the level curve's time axis 0 to 1.
    static constexpr float LEVELS_PER_CURVE = 50.0f;
    // The main module's loss plays this long in real time (blasts chaining over the craft, the
    // scene slowed to LOSS_TIME_SCALE) before the statistics panel, which comes at normal
    // speed; the run is over, paused and saved from its first frame.
    static constexpr float LOSS_SECONDS = 1.6f;
    static constexpr float LOSS_BLAST_PERIOD = 0.1f;  // real seconds between two blasts
    static constexpr float LOSS_TIME_SCALE = 0.3f;

    enum class StageState : uint8_t { Menu, Starting, Running, Over, Completed };

    // Shown as their difference on the remaining-bots label; nothing in a run changes them.
    int32_t destroyedBots = 0;
    int32_t countBots = 0;

    Ref<WaveManager> waveManager;
    Ref<MobMovingSystem> mobMovingSystem;
    Ref<ExperienceSystem> experienceSystem;
    Ref<BonusGenerator> bonusGenerator;
    Ref<CurrencySystem> currencySystem;
    std::shared_ptr<const ChapterConfig> chapterConfig;  // supplies the level curve

    Event<> OnCompleteStage;
    Event<> OnStartStage;

    void Awake() override;
    void Start() override;

    // The menu's start control. Ignored once a run is starting or has started.
    void StartStage();
    // Loads this scene again by its build index (at the end of the frame).
    void ReloadScene();
    // The menu's DAILY button: to the run of the day and back, by a reload.
    void ToggleDaily();
    void GameOver();
    void CompleteStage();
    void PlayerLevelUp(int32_t level);
    // None means the chapter has no wave left: the stage is won.
    void WaveChanged(const Wave* wave);
    void ChapterEnd(ChapterConfig& chapter);
    void MobDestroyed() { ++destroyedMobs_; }

    StageState State() const { return state_; }
    int32_t DestroyedMobs() const { return destroyedMobs_; }
    // The wave manager's chapter clock: the time survived in this run.
    float RunTime() const;

private:
    // Where the best time is kept: the day's own key on the daily run.
    std::string BestTimeKey() const;
    void FindReferences();
    void RunStarted();
    void SaveBestTime();
    Routine BotsDiplaying();
    Routine LossSequence(Vector3 at);
    void ShowLossPanel();
    Routine BestTimeSaver(float wait);

    int32_t destroyedMobs_ = 0;
    StageState state_ = StageState::Menu;
};

}  // namespace dg
