// What the running game hands to an audio device, and what the settings screen keeps.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "content/game_scenes.h"
#include "content/stat_shop.h"
#include "interface/global_ui.h"
#include "interface/pause_menu_ui.h"
#include "interface/settings_menu_ui.h"
#include "interface/text_pool.h"
#include "platform/audio/recording_audio_device.h"
#include "platform/input/input.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/store/sqlite_settings_store.h"
#include "platform/ui/toggle.h"
#include "progression/experience_system.h"
#include "services/game_config.h"
#include "services/player_settings.h"
#include "services/sound_service.h"
#include "stage/stage_manager.h"

namespace dg {
namespace {

constexpr float FRAME = 1.0f / 60.0f;

// The game as the program runs it: when `device` is given it receives the sounds after every
// frame, as in a window; without one nothing does, as in a headless run.
struct Game {
    explicit Game(const std::filesystem::path& store = {}) {
        if (!store.empty()) engine.SetStore(SqliteSettingsStore::Open(store, &engine.log()));
        GameSceneOptions options;
        options.assetDir = DRIFTGRID_ASSET_DIR;
        RegisterGameScenes(engine, std::move(options));
        engine.LoadScene(BOOT_SCENE_NAME);
        Seconds(1.0f);  // past the boot scene, on the menu
    }
    void Seconds(float s, AudioDevice* device = nullptr) {
        for (int i = 0; i < static_cast<int>(s / FRAME); ++i) {
            engine.Tick(FRAME);
            if (SoundService* sounds = scene().Service<SoundService>(); sounds && device)
                sounds->Flush(*device);
        }
    }
    void PressEscape() {
        engine.input().SetKey(Key::Escape, true);
        Seconds(FRAME);
        engine.input().SetKey(Key::Escape, false);
        Seconds(FRAME);
    }
    Scene& scene() { return *engine.ActiveScene(); }
    template <class T>
    T& Find() {
        T* found = scene().FindObjectOfType<T>();
        EXPECT_NE(found, nullptr);
        return *found;
    }

    Engine engine;
};

std::filesystem::path TempStore(const char* name) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("driftgrid_sound_" + std::to_string(getpid()) + "_" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir / "settings.db";
}

// A run heard through a recording device: the menu's music, then the run's, the start guns'
// shots and the kills they make, and the level-up the experience brings.
TEST(GameSound, ARunPlaysItsShotsKillsLevelUpAndMusic) {
    Game game;
    RecordingAudioDevice device;
    game.Seconds(0.1f, &device);
    EXPECT_EQ(device.music, SoundClips::MUSIC_MENU);

    game.Find<StageManager>().StartStage();
    game.Seconds(12.0f, &device);
    EXPECT_EQ(device.music, SoundClips::MUSIC_RUN);
    EXPECT_GT(device.Count(SoundClips::SHOT_TURRET) + device.Count(SoundClips::SHOT_RIFLE), 0);
    EXPECT_GT(device.Count(SoundClips::MOB_DEATH), 0);

    const int before = device.Count(SoundClips::LEVEL_UP);
    game.Find<ExperienceSystem>().AddExperience(1e6f);
    game.Seconds(FRAME, &device);
    EXPECT_EQ(device.Count(SoundClips::LEVEL_UP), before + 1);
}

// Without a device, as headless: twelve seconds of shots and kills leave at most the last
// frames' requests behind (a late flush finds no pile), and nothing has been played.
TEST(GameSound, AHeadlessRunKeepsNoPileOfSounds) {
    Game game;
    game.Find<StageManager>().StartStage();
    game.Seconds(12.0f);
    RecordingAudioDevice device;
    game.Find<SoundService>().Flush(device);
    EXPECT_LE(device.played.size(), static_cast<size_t>(SoundService::MAX_PENDING));
    EXPECT_LE(device.Count(SoundClips::SHOT_RIFLE), 2 * SoundService::MAX_SAME_PER_FRAME);
}

// Choices made on the settings screen are on disk at once and are what the next start of the
// game (the same store file) applies: volumes to the sound, the damage numbers to the popups,
// vibration to the engine, and the screen shows them again.
TEST(GameSettings, SurviveARestartAndApplyAtStart) {
    const auto store = TempStore("restart");
    {
        Game game(store);
        auto& settings = game.Find<SettingsMenuUI>();
        settings.Open();
        settings.StepVolume(SettingsMenuUI::Volume::Master, -3);  // 1.0 -> 0.7
        settings.SetVolume(SettingsMenuUI::Volume::Music, 0.5f);
        settings.StepVolume(SettingsMenuUI::Volume::Effects, 5);  // 0.8 -> 1.0, kept at 1
        settings.SetFlag(SettingsMenuUI::Flag::DamageNumbers, false);
        settings.SetFlag(SettingsMenuUI::Flag::Fullscreen, true);
        settings.SetFlag(SettingsMenuUI::Flag::ScreenShake, false);
        settings.SetFlag(SettingsMenuUI::Flag::Vibration, false);
        // Applied at once, before the screen is left.
        EXPECT_FALSE(game.Find<TextPool>().damageNumbers);
        EXPECT_FALSE(GameConfig::HasVibration(game.engine));
        settings.Back();
    }
    Game game(store);
    const PlayerSettings loaded = PlayerSettings::Load(game.engine.store());
    EXPECT_FLOAT_EQ(loaded.masterVolume, 0.7f);
    EXPECT_FLOAT_EQ(loaded.musicVolume, 0.5f);
    EXPECT_FLOAT_EQ(loaded.effectsVolume, 1.0f);
    EXPECT_TRUE(loaded.fullscreen);
    EXPECT_FALSE(loaded.screenShake);
    EXPECT_TRUE(loaded.flashes);
    EXPECT_FALSE(loaded.damageNumbers);

    EXPECT_FALSE(game.Find<TextPool>().damageNumbers);
    EXPECT_FALSE(GameConfig::HasVibration(game.engine));
    RecordingAudioDevice device;
    game.Seconds(FRAME, &device);
    EXPECT_FLOAT_EQ(device.musicVolume, 0.7f * 0.5f);
    auto& settings = game.Find<SettingsMenuUI>();
    settings.Open();
    ASSERT_TRUE(settings.flagToggles[static_cast<size_t>(SettingsMenuUI::Flag::Fullscreen)]);
    EXPECT_TRUE(
        settings.flagToggles[static_cast<size_t>(SettingsMenuUI::Flag::Fullscreen)]->IsOn());
    EXPECT_FALSE(
        settings.flagToggles[static_cast<size_t>(SettingsMenuUI::Flag::Vibration)]->IsOn());
    std::filesystem::remove_all(store.parent_path());
}

// Esc steps back one screen at a time: settings first, then the pause menu. Between runs (the
// main menu, the shop) there is nothing to pause: Esc does not open the pause menu and its
// button is hidden.
TEST(GameSettings, EscapeGoesBackOneScreenAndTheMenuHasNoPause) {
    Game game;
    auto& pause = game.Find<PauseMenuUI>();
    game.PressEscape();
    EXPECT_FALSE(pause.IsOpen());
    game.engine.input().SetFocusLost();
    game.Seconds(0.1f);
    EXPECT_FALSE(pause.IsOpen());
    ASSERT_TRUE(pause.pauseButton);
    EXPECT_FALSE(pause.pauseButton->ActiveSelf());
    auto& settings = game.Find<SettingsMenuUI>();
    settings.Open();
    game.PressEscape();
    EXPECT_FALSE(settings.IsOpen());
    EXPECT_FALSE(pause.IsOpen());

    // The shop is between runs too: Esc leaves it for the menu.
    Transform* shopPanel = game.Find<GlobalUI>().transform().Find("ShopPanel");
    ASSERT_NE(shopPanel, nullptr);
    auto& shop = *shopPanel->gameObject().GetComponent<StatShop>();
    shop.Open();
    game.PressEscape();
    EXPECT_FALSE(shop.IsOpen());
    EXPECT_FALSE(pause.IsOpen());
    EXPECT_TRUE(game.Find<GlobalUI>().menuPanel->ActiveSelf());

    game.Find<StageManager>().StartStage();
    game.Seconds(3.0f);
    EXPECT_TRUE(pause.pauseButton->ActiveSelf());
    game.PressEscape();
    ASSERT_TRUE(pause.IsOpen());
    EXPECT_TRUE(GameConfig::Pause(game.engine));
    pause.OpenSettings();
    EXPECT_TRUE(settings.IsOpen());
    game.PressEscape();
    EXPECT_FALSE(settings.IsOpen());
    EXPECT_TRUE(pause.IsOpen());
    game.PressEscape();
    EXPECT_FALSE(pause.IsOpen());
    EXPECT_FALSE(GameConfig::Pause(game.engine));

    // Looking away pauses the run; looking away again leaves it paused (no toggle).
    for (int i = 0; i < 2; ++i) {
        game.engine.input().SetFocusLost();
        game.Seconds(0.1f);
        EXPECT_TRUE(pause.IsOpen());
        EXPECT_TRUE(GameConfig::Pause(game.engine));
    }
}

}  // namespace
}  // namespace dg
