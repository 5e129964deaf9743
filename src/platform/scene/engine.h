#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/input.h"
#include "platform/physics/physics_settings.h"
#include "platform/time/delay_queue.h"

namespace dg {

class Scene;
class Random;
class Log;
class SettingsStore;
class Vibration;
class AnalyticsClient;

using SceneBuilder = std::function<void(Scene&)>;

// The engine: the services every scene shares, the registered scenes and the active one.
// One Tick is one frame. Nothing here is global: the program, a test or a benchmark each make
// their own Engine.
class Engine {
public:
    // Defaults fit tests: an in-memory store, random seeded with 0, a log to stderr, no
    // vibration, analytics recorded in memory, delays on the simulated clock.
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Random& random() { return *random_; }
    Log& log() { return *log_; }
    SettingsStore& store() { return *store_; }
    Vibration& vibration() { return *vibration_; }
    AnalyticsClient& analytics() { return *analytics_; }
    Input& input() { return input_; }
    FloatingJoystick& joystick() { return joystick_; }
    // Layer names and the layer collision matrix, shared by every scene.
    PhysicsSettings& physicsSettings() { return physicsSettings_; }
    const PhysicsSettings& physicsSettings() const { return physicsSettings_; }

    // The game's pause and vibration choice: kept here, not in statics, because they outlive
    // a scene switch and must not be shared by two engines in one process. The engine itself
    // never reads them (its clock never stops).
    bool GamePaused() const { return gamePaused_; }
    void SetGamePaused(bool paused) { gamePaused_ = paused; }
    // A hold (a hit stop) stands the game still for a moment of the engine's clock without
    // touching the pause flag, so whoever paused or unpaused meanwhile is not undone.
    bool GameHeld() const { return holdSeconds_ > 0.0f; }
    void HoldGame(float seconds) { holdSeconds_ = seconds > holdSeconds_ ? seconds : holdSeconds_; }
    bool VibrationEnabled() const { return vibrationEnabled_; }
    void SetVibrationEnabled(bool enabled) { vibrationEnabled_ = enabled; }
    // The daily run, kept here for the same reason: the day's seed (set by the program, from
    // the date or from a recording, so that a replay sees the day it was played on; 0: none)
    // and whether the player is playing it, which outlives the scene reload a run starts with.
    uint64_t TodaysSeed() const { return todaysSeed_; }
    void SetTodaysSeed(uint64_t seed) { todaysSeed_ = seed; }
    bool DailyPlaying() const { return dailyPlaying_; }
    void SetDailyPlaying(bool playing) { dailyPlaying_ = playing; }

    void SetRandom(std::unique_ptr<Random> random);
    // The next scene switch restarts the random numbers from `seed` before the scene is
    // built, so the scene is the same whatever the frame that asked for it drew.
    void ReseedAtSceneSwitch(uint64_t seed) { pendingSeed_ = seed; }
    void SetLog(std::unique_ptr<Log> log);
    void SetStore(std::unique_ptr<SettingsStore> store);
    void SetVibration(std::unique_ptr<Vibration> vibration);
    void SetAnalytics(std::unique_ptr<AnalyticsClient> analytics);
    int64_t SimulatedMilliseconds() const { return static_cast<int64_t>(simulatedMs_); }

    // --- scenes ------------------------------------------------------------------------------
    // Returns the build index (registration order, from 0).
    int RegisterScene(std::string name, SceneBuilder builder);
    // Requests a switch. It happens at the end of the current frame; with no active scene, at
    // once. Unknown names or indices return false and change nothing.
    bool LoadScene(std::string_view name);
    bool LoadScene(int buildIndex);
    Scene* ActiveScene() { return scene_.get(); }
    int SceneCount() const { return static_cast<int>(scenes_.size()); }

    // One frame of `deltaTime` seconds: the joystick reads the input, the active scene runs its
    // frame, a requested scene switch happens, the input's per-frame flags are cleared.
    void Tick(float deltaTime);

private:
    struct SceneEntry {
        std::string name;
        SceneBuilder builder;
    };
    void SwitchTo(int buildIndex);

    std::unique_ptr<Random> random_;
    std::unique_ptr<Log> log_;
    std::unique_ptr<SettingsStore> store_;
    std::unique_ptr<Vibration> vibration_;
    std::unique_ptr<AnalyticsClient> analytics_;
    Input input_;
    FloatingJoystick joystick_;
    PhysicsSettings physicsSettings_;
    Clock delayClock_;
    double simulatedMs_ = 0.0;
    bool gamePaused_ = false;
    float holdSeconds_ = 0.0f;
    bool vibrationEnabled_ = false;
    uint64_t todaysSeed_ = 0;
    std::optional<uint64_t> pendingSeed_;
    bool dailyPlaying_ = false;

    std::vector<SceneEntry> scenes_;
    std::unique_ptr<Scene> scene_;
    int pendingScene_ = -1;
    bool ticking_ = false;
};

}  // namespace dg
