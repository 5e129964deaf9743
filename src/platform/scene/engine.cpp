/*
 * Owns the shared services and the active scene, and advances them one frame at a time. While a
 * scene exists or a frame runs, a load request only records an index; the end of Tick hands it to
 * SwitchTo, which destroys the old scene before building the new one. The service setters ignore
 * null, so a default or earlier service stays in place.
 */
#include "platform/scene/engine.h"

#include "platform/assert.h"
#include "platform/scene/scene.h"
#include "platform/services/analytics_client.h"
#include "platform/services/log.h"
#include "platform/services/random.h"
#include "platform/services/vibration.h"
#include "platform/store/settings_store.h"

namespace dg {

Engine::Engine()
    : random_(std::make_unique<Random>(0)),
      log_(std::make_unique<Log>()),
      store_(std::make_unique<MemorySettingsStore>()),
      vibration_(std::make_unique<NullVibration>()),
      analytics_(std::make_unique<RecordingAnalytics>()) {
    // Capturing `this` holds because an engine can be neither copied nor moved.
    delayClock_ = [this] { return SimulatedMilliseconds(); };
}

Engine::~Engine() {
    // The scene's components may still use the services while they are destroyed.
    scene_.reset();
}

void Engine::SetRandom(std::unique_ptr<Random> random) {
    if (random) random_ = std::move(random);
}
void Engine::SetLog(std::unique_ptr<Log> log) {
    if (log) log_ = std::move(log);
}
void Engine::SetStore(std::unique_ptr<SettingsStore> store) {
    if (store) store_ = std::move(store);
}
void Engine::SetVibration(std::unique_ptr<Vibration> vibration) {
    if (vibration) vibration_ = std::move(vibration);
}
void Engine::SetAnalytics(std::unique_ptr<AnalyticsClient> analytics) {
    if (analytics) analytics_ = std::move(analytics);
}

int Engine::RegisterScene(std::string name, SceneBuilder builder) {
    scenes_.push_back({std::move(name), std::move(builder)});
    return static_cast<int>(scenes_.size()) - 1;
}

bool Engine::LoadScene(std::string_view name) {
    for (size_t i = 0; i < scenes_.size(); ++i) {
        if (scenes_[i].name == name) return LoadScene(static_cast<int>(i));
    }
    return false;
}

bool Engine::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= SceneCount()) return false;
    if (!scene_ && !ticking_) {
        SwitchTo(buildIndex);
    } else {
        // A later request in the same frame replaces an earlier one.
        pendingScene_ = buildIndex;
    }
    return true;
}

void Engine::SwitchTo(int buildIndex) {
    DG_ASSERT(buildIndex >= 0 && buildIndex < SceneCount());  // LoadScene checked it
    // Cleared before the builder runs: scene_ is set by then, so a load requested while building
    // is queued here and waits for the end of the next Tick.
    pendingScene_ = -1;
    scene_.reset();  // the old scene's objects go first: statics then read them as none
    if (pendingSeed_) {
        random_ = std::make_unique<Random>(*pendingSeed_);
        pendingSeed_.reset();
    }
    const SceneEntry& entry = scenes_[static_cast<size_t>(buildIndex)];
    scene_ = std::make_unique<Scene>(*this, entry.name, buildIndex, delayClock_);
    Scene& scene = *scene_;
    scene.BeginBuild();
    if (entry.builder) entry.builder(scene);
    scene.EndBuild();
    scene.FlushStarts();
}

void Engine::Tick(float deltaTime) {
    DG_ASSERT(!ticking_);  // a frame never runs inside a frame
    ticking_ = true;
    // Advanced before the scene runs, so delays see this frame's time. The sum keeps its
    // fractions; only the value handed out is cut to whole milliseconds.
    simulatedMs_ += static_cast<double>(deltaTime) * 1000.0;
    joystick_.Update(input_);
    if (scene_) scene_->Tick(deltaTime);
    // Counted down after the scene's frame, so a hold begun in this frame already loses its
    // deltaTime: 0.05 with a 0.02 frame leaves 0.03.
    if (holdSeconds_ > 0.0f) holdSeconds_ -= deltaTime;
    ticking_ = false;
    // The scene's frame has returned by now, so its tick is not on the stack when the scene is
    // destroyed.
    if (pendingScene_ >= 0) SwitchTo(pendingScene_);
    input_.EndFrame();
}

}  // namespace dg
