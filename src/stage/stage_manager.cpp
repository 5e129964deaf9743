/*
 * Takes a run from the menu to its end and keeps the other systems in step with it. Start finds
 * the systems and subscribes to them; StartStage leaves the menu and, once the loading screen
 * calls back, RunStarted sets waves, bonuses and routines going. From there events drive it: a
 * destroyed ship leads through GameOver and LossSequence to the loss panel, while CompleteStage
 * ends the run as finished. `state_` guards the steps that must not happen twice or out of turn,
 * and a new try reloads the scene instead of resetting fields.
 */
#include "stage/stage_manager.h"

#include <cmath>

#include <string>
#include <utility>
#include <vector>

#include "analytics/analytic_level_event.h"
#include "enemies/chapter_config.h"
#include "enemies/combat_ledger.h"
#include "enemies/mob_moving_system.h"
#include "enemies/wave_manager.h"
#include "interface/global_ui.h"
#include "interface/luck_wheel.h"
#include "meta/currency_system.h"
#include "platform/math/mathf.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/store/settings_store.h"
#include "progression/bonus_generator.h"
#include "progression/experience_system.h"
#include "scenery/explosion_pool.h"
#include "services/camera_config.h"
#include "services/camera_controller.h"
#include "services/daily_run.h"
#include "services/game_config.h"
#include "services/input_system.h"
#include "services/sound_service.h"
#include "services/trash_collector.h"
#include "ship/main_module.h"
#include "ship/player_controller.h"

namespace dg {

namespace {
void SetActive(const Ref<GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}
}  // namespace

void StageManager::Awake() {
    scene().time().targetFrameRate = TARGET_FRAME_RATE;
}

void StageManager::Start() {
    // GameOver and CompleteStage pause the game, so a scene loaded after them has to lift the
    // pause.
    GameConfig::SetPause(engine(), false);
    if (SoundService* sounds = scene().Service<SoundService>())
        sounds->PlayMusic(SoundClips::MUSIC_MENU);
    if (CameraConfig* camera = scene().Service<CameraConfig>()) camera->SetMenuMode();
    // Has to come before the subscriptions below, which use the references it fills.
    FindReferences();

    // The listeners hold this component weakly and test it first, so an event that fires after it
    // is destroyed does nothing.
    const Ref<StageManager> self(this);
    if (PlayerController* player = scene().FindObjectOfType<PlayerController>()) {
        if (MainModule* main = player->GetComponent<MainModule>()) {
            main->OnShipDestroyed.Add([self] {
                if (self) self->GameOver();
            });
        }
    }
    StartRoutine(BotsDiplaying());
    if (ExperienceSystem* experience = experienceSystem.get()) {
        experience->OnLevelReached.Add([self](int32_t level) {
            if (self) self->PlayerLevelUp(level);
        });
    }
    if (WaveManager* waves = waveManager.get()) {
        waves->OnWaveChanged.Add([self](const Wave& wave) {
            if (self) self->WaveChanged(&wave);
        });
        waves->OnChapterEnd.Add([self](ChapterConfig& chapter) {
            if (self) self->ChapterEnd(chapter);
        });
    }
    if (GlobalUI* ui = scene().Service<GlobalUI>(); ui && ui->bestTimeText) {
        // ToggleDaily reloads the scene, so choosing the key and the texts once per load is
        // enough.
        const float best = engine().store().GetFloat(BestTimeKey(), 0.0f);
        const bool daily = DailyRun::Playing(engine());
        ui->bestTimeText->text =
            (daily ? "DAILY " + DailyRun::DayText(engine().TodaysSeed()) + " - BEST "
                   : "BEST TIME - ") +
            "<color=yellow>" + GlobalUI::FloatToStringTime(best) + "</color>";
        if (ui->dailyButtonText) ui->dailyButtonText->text = daily ? "FREE RUN" : "DAILY RUN";
        // A seed of 0 hides the daily button.
        if (ui->dailyButton) ui->dailyButton->gameObject().SetActive(engine().TodaysSeed() != 0);
    }
}

void StageManager::FindReferences() {
    Scene& s = scene();
    // References that are already set are kept; the search fills the gaps only.
    if (!waveManager) waveManager = s.FindObjectOfType<WaveManager>();
    if (!mobMovingSystem) mobMovingSystem = s.FindObjectOfType<MobMovingSystem>();
    if (!currencySystem) currencySystem = s.FindObjectOfType<CurrencySystem>();
    if (!bonusGenerator) bonusGenerator = s.FindObjectOfType<BonusGenerator>();
    if (!experienceSystem) {
        PlayerController* player = s.FindObjectOfType<PlayerController>();
        // The player's own experience system is preferred over another one in the scene.
        ExperienceSystem* own = player ? player->GetComponent<ExperienceSystem>() : nullptr;
        experienceSystem = own ? own : s.FindObjectOfType<ExperienceSystem>();
    }
    // Before the run starts the wave manager still holds the authored chapter; its copies
    // share the same curve anyway.
    if (!chapterConfig && waveManager) chapterConfig = waveManager->chapter;

    // The coin label belongs to the interface; the currency system only knows its own field.
    GlobalUI* ui = scene().Service<GlobalUI>();
    if (CurrencySystem* currency = currencySystem.get(); currency && ui && ui->moneyText) {
        // A label the currency system already has is kept, but the interface's label still gets
        // the present coins at once.
        if (!currency->moneyText) currency->moneyText = ui->moneyText;
        ui->UpdateMoneyText(currency->Coins());
    }
}

void StageManager::StartStage() {
    // A second call while the loading screen is up, or during a run, changes nothing.
    if (state_ != StageState::Menu) return;
    // Set before RunStarted can be called, because RunStarted returns at once in any other state.
    state_ = StageState::Starting;
    if (InputSystem* input = scene().Service<InputSystem>()) input->Unlock();
    GameConfig::SetPause(engine(), false);
    if (CameraConfig* camera = scene().Service<CameraConfig>()) camera->SetNormalMode();
    if (TrashCollector* trash = scene().Service<TrashCollector>()) trash->Clean();

    GlobalUI* ui = scene().Service<GlobalUI>();
    // With no interface there is no loading screen to call back, so the run starts directly.
    if (!ui) {
        RunStarted();
        return;
    }
    SetActive(ui->menuPanel, false);
    if (ui->levelPanelUi) ui->levelPanelUi->gameObject().SetActive(true);
    SetActive(ui->moneyPanel, true);
    const Ref<StageManager> self(this);
    ui->SetActiveLoadingScreen([self] {
        if (self) self->RunStarted();
    });
}

void StageManager::RunStarted() {
    // The craft may have gone down while the screen was fading in.
    if (state_ != StageState::Starting) return;
    state_ = StageState::Running;
    if (SoundService* sounds = scene().Service<SoundService>())
        sounds->PlayMusic(SoundClips::MUSIC_RUN);
    if (BonusGenerator* bonuses = bonusGenerator.get()) bonuses->StartGenerating();
    if (WaveManager* waves = waveManager.get()) waves->StartChapter();
    if (MobMovingSystem* movement = mobMovingSystem.get()) {
        const Ref<StageManager> self(this);
        movement->SetMobDestroyedListener([self] {
            if (self) self->MobDestroyed();
        });
    }
    OnStartStage.Invoke();
    AnalyticLevelEvent::SendStart(engine(), 0);
    // Has its first save at once and then one per period, until GameOver stops all routines.
    StartRoutine(BestTimeSaver(BEST_TIME_PERIOD));
    // Level 0 sets the first experience goal and puts 1 on the level label.
    PlayerLevelUp(0);
}

void StageManager::ReloadScene() {
    // Another try at the day is the same run again.
    if (DailyRun::Playing(engine())) DailyRun::Begin(engine());
    engine().LoadScene(scene().BuildIndex());
}

void StageManager::ToggleDaily() {
    // Allowed in the menu only: BestTimeKey follows the daily switch, so a change in mid-run would
    // file the time under the other key.
    if (state_ != StageState::Menu) return;
    if (DailyRun::Playing(engine())) {
        DailyRun::End(engine());
    } else {
        DailyRun::Begin(engine());
    }
    engine().LoadScene(scene().BuildIndex());
}

std::string StageManager::BestTimeKey() const {
    return DailyRun::Playing(engine()) ? DailyRun::BestTimeKey(engine().TodaysSeed())
                                       : std::string(BEST_TIME_KEY);
}

float StageManager::RunTime() const {
    const WaveManager* waves = waveManager.get();
    // Without a wave manager the time is 0, which SaveBestTime never stores, as it is not above
    // the default of 0.
    return waves ? waves->GetTime() : 0.0f;
}

void StageManager::SaveBestTime() {
    SettingsStore& store = engine().store();
    const float time = RunTime();
    const std::string key = BestTimeKey();
    if (time > store.GetFloat(key, 0.0f)) store.SetFloat(key, time);
}

void StageManager::GameOver() {
    // Ends the bot counter and the best-time saver. It must stay ahead of the StartRoutine below,
    // or it would stop the loss sequence too.
    StopAllRoutines();
    // Leaving Starting also makes a loading screen callback that is still to come return without
    // starting the run.
    state_ = StageState::Over;
    if (SoundService* sounds = scene().Service<SoundService>()) {
        sounds->PlayMusic({});
        sounds->Play(SoundClips::GAME_OVER);
    }
    if (InputSystem* input = scene().Service<InputSystem>()) input->Lock();
    GameConfig::SetPause(engine(), true);
    if (WaveManager* waves = waveManager.get()) waves->Stop();
    // The saver routine writes once per period, so the time since its last write is caught here.
    SaveBestTime();

    const float time = RunTime();
    const ExperienceSystem* experience = experienceSystem.get();
    AnalyticLevelEvent::SendEndTime(engine(), Mathf::TruncToInt(time),
                                    experience ? experience->Level() : 0);
    const PlayerController* player = scene().FindObjectOfType<PlayerController>();
    // Set after SetPause, so that this scale is the one in force while LossSequence waits.
    scene().time().timeScale = LOSS_TIME_SCALE;
    StartRoutine(LossSequence(player ? player->transform().Position() : Vector3::Zero()));
}

// The position comes by value, so the coroutine keeps its own copy however long the blasts go on.
// `shown` counts real seconds, while the waits are scaled down to match the slowed time.
Routine StageManager::LossSequence(Vector3 at) {
    // A spiral of blasts that widens over the craft: no random draw, so a seeded run's numbers
    // stay the same after its end.
    int blast = 0;
    for (float shown = 0.0f; shown < LOSS_SECONDS; shown += LOSS_BLAST_PERIOD, ++blast) {
        if (ExplosionPool* pool = scene().Service<ExplosionPool>()) {
            // When the pool gives nothing, this blast is left out and the timing stays the same.
            if (ExplosionParticle* effect = pool->Pop()) {
                // An angle of 2.4 radians is about 137.5 degrees, so neighbouring blasts land on
                // different sides: number 0 at 0 degrees and radius 0.6, number 1 at 137.5 and
                // 0.95, number 2 at 275 and 1.3.
                const float angle = static_cast<float>(blast) * 2.4f;
                const float radius = 0.6f + 0.35f * static_cast<float>(blast);
                effect->SetPool(pool);
                effect->transform().SetPosition(
                    at + Vector3{std::cos(angle) * radius, 0.5f, std::sin(angle) * radius});
            }
        }
        // The shake fades in a straight line, from 0.6 at the first blast to 0.3 halfway through.
        if (CameraController* rig = scene().Service<CameraController>())
            rig->Shake(0.6f * (1.0f - shown / LOSS_SECONDS));
        // Waits count slowed time: one blast per period of real time.
        co_await Wait(LOSS_BLAST_PERIOD * LOSS_TIME_SCALE);
    }
    // Normal speed returns before the panel opens, so the panel does not run in slow motion.
    scene().time().timeScale = 1.0f;
    ShowLossPanel();
}

void StageManager::ShowLossPanel() {
    const float time = RunTime();
    GlobalUI* ui = scene().Service<GlobalUI>();
    if (!ui) return;
    if (ui->loseStatisticsPanel) {
        const CurrencySystem* currency = currencySystem.get();
        ui->loseStatisticsPanel->SetData(GlobalUI::FloatToStringTime(time),
                                         std::to_string(currency ? currency->GetMoneySession() : 0),
                                         std::to_string(destroyedMobs_));
        // GameOver has already saved this run, so a new record is among the times read here. The
        // free-run record is passed in a daily run as well, next to the day's own.
        SettingsStore& store = engine().store();
        const bool daily = DailyRun::Playing(engine());
        ui->loseStatisticsPanel->SetBest(
            GlobalUI::FloatToStringTime(store.GetFloat(BEST_TIME_KEY, 0.0f)),
            daily ? GlobalUI::FloatToStringTime(store.GetFloat(BestTimeKey(), 0.0f)) : "");
        std::vector<KindStatistics> kinds;
        if (const CombatLedger* ledger = scene().Service<CombatLedger>()) {
            for (const CombatLedger::Tally& t : ledger->Tallies())
                kinds.push_back({t.kind, t.damage, t.kills});
        }
        // Called with an empty list when the scene has no ledger.
        ui->loseStatisticsPanel->SetKinds(std::move(kinds));
    }
    // The panel has the run's time and coins itself; the HUD under it would only crowd its
    // title.
    SetActive(ui->gamePanel, false);
    SetActive(ui->gameOverPanel, true);
}

void StageManager::CompleteStage() {
    state_ = StageState::Completed;
    if (SoundService* sounds = scene().Service<SoundService>())
        sounds->PlayMusic(SoundClips::MUSIC_MENU);
    if (InputSystem* input = scene().Service<InputSystem>()) input->Lock();
    GameConfig::SetPause(engine(), true);
    if (CameraConfig* camera = scene().Service<CameraConfig>()) camera->SetMenuMode();
    if (GlobalUI* ui = scene().Service<GlobalUI>()) {
        // The wheel and the upgrade panel are closed first, so neither is left open with the
        // completion panel.
        if (LuckWheel* wheel = ui->luckWheel.get()) wheel->gameObject().SetActive(false);
        SetActive(ui->upgradePanel, false);
        SetActive(ui->completeStagePanel, true);
    }
    AnalyticLevelEvent::SendFinish(engine(), 0, true);
    OnCompleteStage.Invoke();
}

// `level` counts from 0 and the label from 1: level 4 reads "5". The experience goal comes from
// the chapter's curve at level / LEVELS_PER_CURVE, so the curve reaches 1 when the level equals
// that constant; without a chapter the goal is left as it was.
void StageManager::PlayerLevelUp(int32_t level) {
    SoundService::Play(scene(), SoundClips::LEVEL_UP);
    if (ExperienceSystem* experience = experienceSystem.get(); experience && chapterConfig) {
        experience->SetExperienceForLevel(
            chapterConfig->GetLevelByTime(static_cast<float>(level) / LEVELS_PER_CURVE));
    }
    GlobalUI* ui = scene().Service<GlobalUI>();
    if (ui && ui->levelPanelUi) ui->levelPanelUi->SetLevel(level + 1);
}

void StageManager::WaveChanged(const Wave* wave) {
    if (!wave) CompleteStage();
}

void StageManager::ChapterEnd(ChapterConfig& /*chapter*/) {
    // Reports the finish but leaves `state_` alone, unlike CompleteStage.
    AnalyticLevelEvent::SendFinish(engine(), 0, true);
}

Routine StageManager::BotsDiplaying() {
    while (true) {
        // Looked up on each pass, so an interface that is registered later is still picked up.
        if (GlobalUI* ui = scene().Service<GlobalUI>())
            ui->SetDestroyedBots(countBots - destroyedBots);
        co_await Wait(BOTS_PERIOD);
    }
}

Routine StageManager::BestTimeSaver(float wait) {
    while (true) {
        SaveBestTime();
        co_await Wait(wait);
    }
}

}  // namespace dg
