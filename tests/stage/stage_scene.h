#pragma once

// A headless game scene for the stage flow: the services, a one-module player craft with its
// experience system, the coins, a tiny looping chapter whose mobs stand still, and the real
// interface. It is a registered scene, so a reload builds it afresh.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "content/enemy_prefabs.h"
#include "content/layers.h"
#include "content/shipped_balance.h"
#include "content/ui_prefabs.h"
#include "enemies/circle_pattern.h"
#include "enemies/mob_handler.h"
#include "enemies/mob_moving_system.h"
#include "enemies/objects_generator.h"
#include "enemies/wave_manager.h"
#include "interface/global_ui.h"
#include "interface/pause_menu_ui.h"
#include "meta/currency_system.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/services/analytics_client.h"
#include "platform/ui/button.h"
#include "progression/experience_system.h"
#include "services/camera_config.h"
#include "services/game_config.h"
#include "services/input_system.h"
#include "services/movement_system.h"
#include "services/trash_collector.h"
#include "ship/main_module.h"
#include "ship/module_builder.h"
#include "ship/player_controller.h"
#include "stage/stage_manager.h"

namespace dg::test {

struct StageScene : ::testing::Test {
    // Coarse frames keep two-minute runs quick; the flow only counts time.
    static constexpr float FRAME = 0.1f;
    static constexpr float WAVE_TIME = 10.0f;

    StageScene() {
        GameLayers::Apply(engine.physicsSettings());
        GameConfig::SetPause(engine, false);
        engine.RegisterScene("StageTest", [this](Scene& s) { Build(s); });
    }

    void Open() { engine.LoadScene(0); }

    void Build(Scene& s) {
        GameObject& services = s.CreateObject("Services");
        services.AddComponent<GameConfig>();
        services.AddComponent<MovementSystem>();
        services.AddComponent<TrashCollector>();
        services.AddComponent<InputSystem>();
        services.AddComponent<CameraConfig>();

        main = &ModuleBuilder::BuildCraft(s, "Player", {});
        main->health = 1000000;
        main->gameObject().AddComponent<PlayerController>();
        experience = &main->gameObject().AddComponent<ExperienceSystem>();
        currency = &s.CreateObject("Currency").AddComponent<CurrencySystem>();

        auto ring = std::make_shared<CirclePattern>(10.0f, 12.0f);
        const Prefab* crab = prefabs.FindMob("MobCrab");
        std::vector<Enemy> rows{Enemy(10.0f, 0.0f, 0.0f, 1.0f, crab)};
        std::vector<Wave> waves;
        waves.emplace_back(std::vector<WaveMob>{WaveMob(crab)}, WAVE_TIME, 2, ring);
        auto chapter =
            std::make_shared<ChapterConfig>(std::make_shared<EnemyConfig>(rows), std::move(waves),
                                            AnimationCurve::Linear(0, 5, 1, 300), 1.0f);
        GameObject& handlers = s.CreateObject("MobHandlers");
        auto& generator = handlers.AddComponent<ObjectsGenerator>();
        generator.objectsToSpawn = {{&prefabs.MobHandlerTemplate(), 1}};
        generator.countObjects = 6;
        generator.parent = &handlers.transform();
        movement = &s.CreateObject("MobMovingSystem").AddComponent<MobMovingSystem>();
        movement->playerTransform = &main->transform();
        movement->handlersGenerator = &generator;
        waveManager = &s.CreateObject("Waves").AddComponent<WaveManager>();
        waveManager->chapter = chapter;
        waveManager->mobMovingSystem = movement;
        waveManager->handlersGenerator = &generator;
        waveManager->playerTransform = &main->transform();
        waveManager->ordinaryKinds = &prefabs.OrdinaryKinds();

        const Interface made = BuildInterface(s);
        ui = &made.ui;
        stage = &made.stage;
        pauseMenu = &made.pauseMenu;
    }

    Scene& scene() { return *engine.ActiveScene(); }
    RecordingAnalytics& analytics() {
        return dynamic_cast<RecordingAnalytics&>(engine.analytics());
    }
    void Frame() { engine.Tick(FRAME); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }

    // An interface object by its path under the canvas root, e.g. "MenuPanel/Box/StartButton".
    GameObject& Find(const std::string& path) {
        Transform* t = &ui->transform();
        std::stringstream parts(path);
        std::string part;
        while (std::getline(parts, part, '/')) {
            t = t ? t->Find(part) : nullptr;
        }
        if (!t) throw std::runtime_error("no interface object " + path);
        return t->gameObject();
    }
    void Tap(const std::string& path) { Find(path).GetComponent<Button>()->Click(); }

    // Taps START and waits behind the loading screen until the run is on.
    void StartRun() {
        Tap("MenuPanel/Box/StartButton");
        for (int i = 0; i < 20 && stage->State() != StageManager::StageState::Running; ++i)
            Frame();
        ASSERT_EQ(stage->State(), StageManager::StageState::Running);
    }
    // Plays until the chapter clock reads at least `seconds`.
    void RunUntil(float seconds) {
        while (waveManager->GetTime() < seconds)
            Frame();
    }
    void Destroy() { main->DecreaseHealth(main->Health()); }
    // The main module's loss, played out until the statistics panel shows.
    void Die() {
        Destroy();
        PlayLoss();
    }
    void PlayLoss() { Frames(static_cast<int>(StageManager::LOSS_SECONDS / FRAME) + 2); }
    void PlayAgain() {
        Tap("GameOverPanel/ReloadButton");
        Frame();  // the reload happens at the end of the frame
    }
    float StoredBestTime() { return engine.store().GetFloat(StageManager::BEST_TIME_KEY, -1.0f); }

    Engine engine;
    EnemyPrefabs prefabs{ShippedBalance()};
    MainModule* main = nullptr;
    ExperienceSystem* experience = nullptr;
    CurrencySystem* currency = nullptr;
    MobMovingSystem* movement = nullptr;
    WaveManager* waveManager = nullptr;
    GlobalUI* ui = nullptr;
    StageManager* stage = nullptr;
    PauseMenuUI* pauseMenu = nullptr;
};

}  // namespace dg::test
