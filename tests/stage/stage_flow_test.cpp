#include <gtest/gtest.h>

#include <filesystem>
#include <variant>

#include "analytics/analytic_level_event.h"
#include "platform/math/mathf.h"
#include "platform/store/sqlite_settings_store.h"
#include "stage/stage_scene.h"

namespace dg {
namespace {

using State = StageManager::StageState;
using StageRun = test::StageScene;

const AnalyticsValue* Param(const RecordingAnalytics::Event& event, const std::string& key) {
    for (const auto& [k, v] : event.params) {
        if (k == key) return &v;
    }
    return nullptr;
}
int32_t IntParam(const RecordingAnalytics::Event& event, const std::string& key) {
    const AnalyticsValue* v = Param(event, key);
    return v && std::holds_alternative<int32_t>(*v) ? std::get<int32_t>(*v) : -999;
}
std::vector<std::string> Names(const RecordingAnalytics& analytics) {
    std::vector<std::string> names;
    for (const auto& e : analytics.events)
        names.push_back(e.name);
    return names;
}

TEST_F(StageRun, MenuThenARunBehindTheLoadingScreenThenGameOverAndReload) {
    Open();
    // The menu: not paused, the camera's menu view, no mobs, the stored best time (none yet).
    EXPECT_EQ(stage->State(), State::Menu);
    EXPECT_FALSE(GameConfig::Pause(engine));
    EXPECT_FALSE(scene().Service<CameraConfig>()->IsNormalMode());
    EXPECT_TRUE(ui->menuPanel->ActiveSelf());
    EXPECT_FALSE(ui->levelPanelUi->gameObject().ActiveSelf());
    EXPECT_FALSE(ui->moneyPanel->ActiveSelf());  // the run's counter is not the menu's
    EXPECT_EQ(ui->bestTimeText->text, "BEST TIME - <color=yellow>00:00</color>");
    EXPECT_EQ(scene().time().targetFrameRate, 60);
    Frames(20);  // two seconds in the menu count in the finish events' scene time
    EXPECT_FALSE(waveManager->Active());
    EXPECT_TRUE(analytics().events.empty());

    // The run starts under cover of the loading screen.
    float coverAtStart = -1.0f;
    stage->OnStartStage.Add(
        [&] { coverAtStart = ui->loadingPanel->GetComponent<Image>()->color.a; });
    Tap("MenuPanel/Box/StartButton");
    EXPECT_EQ(stage->State(), State::Starting);
    EXPECT_FALSE(ui->menuPanel->ActiveSelf());
    EXPECT_TRUE(ui->levelPanelUi->gameObject().ActiveSelf());
    EXPECT_TRUE(ui->moneyPanel->ActiveSelf());
    EXPECT_TRUE(ui->loadingPanel->ActiveSelf());
    EXPECT_TRUE(scene().Service<CameraConfig>()->IsNormalMode());
    EXPECT_FALSE(waveManager->Active());  // not before the screen is covered
    StartRun();
    EXPECT_FLOAT_EQ(coverAtStart, 1.0f);
    EXPECT_TRUE(waveManager->Active());
    EXPECT_EQ(ui->levelPanelUi->levelText->text, "1");        // before any experience
    EXPECT_FLOAT_EQ(experience->ExperienceForLevel(), 5.0f);  // the curve at level 0
    Frames(5);
    EXPECT_FALSE(ui->loadingPanel->ActiveSelf());  // faded out and hidden

    ASSERT_EQ(analytics().events.size(), 1u);
    const auto& start = analytics().events[0];
    EXPECT_EQ(start.name, "level_start");
    EXPECT_TRUE(start.flushed);
    const AnalyticsParams startSet{{"level_number", 1},
                                   {"level_name", std::string("level_1")},
                                   {"level_count", 1},
                                   {"level_diff", std::string("normal")},
                                   {"level_loop", 1},
                                   {"level_random", true},
                                   {"level_type", std::string("normal")},
                                   {"game_mode", std::string("levels")}};
    EXPECT_EQ(start.params, startSet);

    // Four levels: each sets the next threshold from the curve at level / 50.
    for (int i = 0; i < 4; ++i)
        experience->AddExperience(1000.0f);
    EXPECT_EQ(experience->Level(), 4);
    EXPECT_EQ(ui->levelPanelUi->levelText->text, "5");
    EXPECT_FLOAT_EQ(experience->ExperienceForLevel(), 5.0f + 295.0f * (4.0f / 50.0f));

    std::vector<float> chapterEnds;  // scene time at each wrap of the chapter
    waveManager->OnChapterEnd.Add(
        [&](ChapterConfig&) { chapterEnds.push_back(scene().time().TimeSinceLevelLoad()); });
    RunUntil(127.9f);
    Destroy();
    EXPECT_EQ(stage->State(), State::Over);  // at once, though the panel waits for the loss
    EXPECT_FALSE(ui->gameOverPanel->ActiveSelf());
    PlayLoss();

    EXPECT_EQ(stage->State(), State::Over);
    EXPECT_TRUE(GameConfig::Pause(engine));
    EXPECT_TRUE(scene().Service<InputSystem>()->IsLocked());
    EXPECT_FALSE(movement->Enabled());  // the mobs stop
    EXPECT_TRUE(ui->gameOverPanel->ActiveSelf());
    EXPECT_FALSE(ui->gamePanel->ActiveSelf());  // the panel's own time and coins, no HUD

    // One start, a win each time the chapter wrapped, then the end time cut to tens.
    const auto& events = analytics().events;
    ASSERT_EQ(chapterEnds.size(), 12u);
    ASSERT_EQ(events.size(), 1u + 12u + 1u);
    for (size_t i = 0; i < chapterEnds.size(); ++i) {
        const auto& finish = events[1 + i];
        ASSERT_EQ(finish.name, "level_finish");
        EXPECT_TRUE(finish.flushed);
        AnalyticsParams expected = startSet;
        expected.emplace_back("result", std::string("win"));
        expected.emplace_back("time", Mathf::RoundToInt(chapterEnds[i]));
        expected.emplace_back("progress", 100);
        expected.emplace_back("continue", 0);
        EXPECT_EQ(finish.params, expected) << "finish " << i;
    }
    EXPECT_GT(IntParam(events[1], "time"), 10);  // menu and loading time included
    const auto& end = events.back();
    EXPECT_EQ(end.name, "end_time");
    EXPECT_EQ(end.params, (AnalyticsParams{{"time", 120}, {"level", 4}}));
    EXPECT_FALSE(end.flushed);

    // The reload builds the scene afresh and opens on the menu again.
    const float survived = waveManager->GetTime();
    PlayAgain();
    EXPECT_EQ(stage->State(), State::Menu);
    EXPECT_FALSE(GameConfig::Pause(engine));
    EXPECT_FALSE(scene().Service<InputSystem>()->IsLocked());
    EXPECT_TRUE(ui->menuPanel->ActiveSelf());
    EXPECT_FALSE(ui->gameOverPanel->ActiveSelf());
    EXPECT_EQ(waveManager->GetTime(), 0.0f);
    EXPECT_EQ(experience->Level(), 0);
    EXPECT_EQ(ui->bestTimeText->text,
              "BEST TIME - <color=yellow>" + GlobalUI::FloatToStringTime(survived) + "</color>");
    EXPECT_EQ(ui->bestTimeText->text, "BEST TIME - <color=yellow>02:07</color>");
}

TEST_F(StageRun, TheLossPlaysInSlowMotionAndThePanelBringsNormalTimeBack) {
    Open();
    StartRun();
    RunUntil(3.0f);
    EXPECT_FLOAT_EQ(scene().time().timeScale, 1.0f);
    Destroy();
    EXPECT_FLOAT_EQ(scene().time().timeScale, StageManager::LOSS_TIME_SCALE);

    const double gameBefore = scene().time().timeSinceLevelLoad;
    int frames = 0;
    while (!ui->gameOverPanel->ActiveSelf() && frames < 1000) {
        Frame();
        ++frames;
    }
    // The blasts last LOSS_SECONDS of real frames but only a slowed share of game time.
    EXPECT_NEAR(static_cast<float>(frames) * FRAME, StageManager::LOSS_SECONDS, 2.0f * FRAME);
    EXPECT_NEAR(scene().time().timeSinceLevelLoad - gameBefore,
                StageManager::LOSS_SECONDS * StageManager::LOSS_TIME_SCALE, 2.0 * FRAME);
    EXPECT_FLOAT_EQ(scene().time().timeScale, 1.0f);  // the panel runs at normal speed
    Frame();
    EXPECT_FLOAT_EQ(scene().time().deltaTime, FRAME);

    // A reload in the middle of the blasts does not carry the slow motion into the next run.
    PlayAgain();
    StartRun();
    RunUntil(3.0f);
    Destroy();
    Frames(10);
    ASSERT_FLOAT_EQ(scene().time().timeScale, StageManager::LOSS_TIME_SCALE);
    stage->ReloadScene();
    Frame();
    EXPECT_EQ(stage->State(), State::Menu);
    EXPECT_FLOAT_EQ(scene().time().timeScale, 1.0f);
}

TEST_F(StageRun, TheThirdRunOnADeviceReportsLevelCountThree) {
    Open();
    for (int run = 1; run <= 3; ++run) {
        analytics().events.clear();
        StartRun();
        RunUntil(WAVE_TIME + 1.0f);  // one wrap of the chapter
        Die();
        const auto names = Names(analytics());
        ASSERT_EQ(names, (std::vector<std::string>{"level_start", "level_finish", "end_time"}));
        EXPECT_EQ(IntParam(analytics().events[0], "level_count"), run);
        EXPECT_EQ(IntParam(analytics().events[1], "level_count"), run);
        EXPECT_EQ(IntParam(analytics().events[2], "time"), 10);
        EXPECT_EQ(IntParam(analytics().events[2], "level"), 0);
        PlayAgain();
    }
    EXPECT_EQ(engine.store().GetInt(AnalyticLevelEvent::LEVEL_START_COUNT_KEY, 0), 3);
}

TEST_F(StageRun, GameOverShowsTheTimeTheCoinsOfThisRunAndTheKills) {
    engine.store().SetInt(CurrencySystem::MONEY_KEY, 400);  // the balance is not the run's
    engine.store().SetFloat(StageManager::BEST_TIME_KEY, 100.0f);
    Open();
    EXPECT_EQ(ui->bestTimeText->text, "BEST TIME - <color=yellow>01:40</color>");
    EXPECT_EQ(ui->moneyText->text, "400");
    StartRun();
    RunUntil(6.0f);
    int killed = 0;
    for (const MobData& mob : movement->Mobs()) {
        if (!mob.mobHandler->idle) {
            mob.mobHandler->DecreaseHealth(100.0f);
            ++killed;
        }
    }
    ASSERT_GT(killed, 0);
    currency->IncreaseMoney(35);
    currency->IncreaseMoney(12);
    EXPECT_EQ(ui->moneyText->text, "447");
    RunUntil(125.7f);
    const float survived = waveManager->GetTime();
    ASSERT_LT(survived, 125.8f);
    Die();

    EXPECT_EQ(Find("GameOverPanel/Statistics/TimeValue").GetComponent<Text>()->text, "02:05");
    EXPECT_EQ(ui->loseStatisticsPanel->coinsText->text, "47");
    EXPECT_EQ(ui->loseStatisticsPanel->killsText->text, std::to_string(killed));
    EXPECT_FLOAT_EQ(StoredBestTime(), survived);

    // A shorter run never lowers the best time.
    PlayAgain();
    EXPECT_EQ(ui->bestTimeText->text, "BEST TIME - <color=yellow>02:05</color>");
    StartRun();
    RunUntil(3.0f);
    Die();
    EXPECT_FLOAT_EQ(StoredBestTime(), survived);
    EXPECT_EQ(ui->loseStatisticsPanel->timeText->text, "00:03");
    EXPECT_EQ(ui->loseStatisticsPanel->coinsText->text, "0");
    EXPECT_EQ(ui->loseStatisticsPanel->killsText->text, "0");
}

TEST_F(StageRun, AKilledProcessKeepsABestTimeAtMostTenSecondsBehind) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("driftgrid-stage-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "after-kill");
    engine.SetStore(SqliteSettingsStore::Open(dir / "settings.db"));
    Open();
    StartRun();
    RunUntil(35.0f);
    const float survived = waveManager->GetTime();
    // What a kill leaves on disk: the files as they are now, no shutdown of any kind.
    for (const char* name : {"settings.db", "settings.db-wal"}) {
        if (std::filesystem::exists(dir / name))
            std::filesystem::copy_file(dir / name, dir / "after-kill" / name);
    }
    auto reopened = SqliteSettingsStore::Open(dir / "after-kill" / "settings.db");
    const float stored = reopened->GetFloat(StageManager::BEST_TIME_KEY, -1.0f);
    EXPECT_GE(stored, survived - 10.0f);
    EXPECT_LE(stored, survived);
    EXPECT_NEAR(stored, 30.0f, 2 * FRAME);  // the saver's fourth pass, at 0, 10, 20, 30 s
    reopened.reset();
    std::filesystem::remove_all(dir);
}

TEST_F(StageRun, AnAnalyticsBackendThatThrowsNeverReachesTheGame) {
    analytics().throwOnReport = true;
    analytics().throwOnFlush = true;
    Open();
    StartRun();
    RunUntil(WAVE_TIME + 2.0f);  // a chapter wrap sends a finish
    Die();
    EXPECT_EQ(stage->State(), State::Over);
    EXPECT_TRUE(ui->gameOverPanel->ActiveSelf());
    EXPECT_EQ(ui->loseStatisticsPanel->timeText->text, "00:12");
    EXPECT_GT(StoredBestTime(), 12.0f);
    // The run was counted before the report failed.
    EXPECT_EQ(engine.store().GetInt(AnalyticLevelEvent::LEVEL_START_COUNT_KEY, 0), 1);
    PlayAgain();
    EXPECT_EQ(stage->State(), State::Menu);
}

TEST_F(StageRun, ThePauseMenuPausesAndGivesBackThePauseItFound) {
    Open();
    StartRun();
    Input& input = engine.input();
    const auto esc = [&] {
        input.SetKey(Key::Escape, true);
        Frame();
        input.SetKey(Key::Escape, false);
        Frame();
    };
    const float before = waveManager->GetTime();
    esc();
    EXPECT_TRUE(pauseMenu->IsOpen());
    EXPECT_TRUE(GameConfig::Pause(engine));
    const float paused = waveManager->GetTime();
    EXPECT_LE(paused - before, FRAME * 1.5f);  // only the frame that read the key
    Frames(10);
    EXPECT_EQ(waveManager->GetTime(), paused);  // the run stands still
    esc();
    EXPECT_FALSE(pauseMenu->IsOpen());
    EXPECT_FALSE(GameConfig::Pause(engine));

    // Opened over a card choice, which had paused the game itself: it stays paused after.
    GameConfig::SetPause(engine, true);
    Tap("GamePanel/PauseButton");
    EXPECT_TRUE(pauseMenu->IsOpen());
    Tap("PauseMenu/Box/ResumeButton");
    EXPECT_FALSE(pauseMenu->IsOpen());
    EXPECT_TRUE(GameConfig::Pause(engine));
    GameConfig::SetPause(engine, false);

    // The vibration switch shows the stored choice and writes the new one.
    esc();
    Toggle& vibration = *Find("PauseMenu/Box/Vibration").GetComponent<Toggle>();
    EXPECT_EQ(ui->vibrationToggle.get(), &vibration);
    EXPECT_TRUE(vibration.IsOn());
    vibration.Click();
    EXPECT_EQ(engine.store().GetInt(GameConfig::VIBRATION_KEY, -1), 0);
    EXPECT_FALSE(GameConfig::HasVibration(engine));

    EXPECT_FALSE(pauseMenu->QuitRequested());
    Tap("PauseMenu/Box/QuitButton");
    EXPECT_TRUE(pauseMenu->IsOpen());  // the program leaves; the menu does not close itself
    EXPECT_TRUE(pauseMenu->QuitRequested());
}

}  // namespace
}  // namespace dg
