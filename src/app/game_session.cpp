#include "app/game_session.h"

#include <fmt/core.h>

#include "content/game_scenes.h"
#include "platform/scene/engine.h"
#include "platform/services/outbox_analytics.h"
#include "platform/services/random.h"
#include "platform/store/sqlite_settings_store.h"

namespace dg {

namespace {
constexpr float kFrameTime = 1.0f / 60.0f;
constexpr int64_t kDefaultHeadlessFrames = 60 * 60;  // one minute of game time
}  // namespace

void SetUpEngine(Engine& engine, const ProgramOptions& options) {
    engine.SetStore(SqliteSettingsStore::Open(options.dataDir / "settings.db", &engine.log()));
    engine.SetAnalytics(std::make_unique<OutboxAnalytics>(options.dataDir, &engine.log()));
    engine.SetRandom(std::make_unique<Random>(options.seed ? *options.seed
                                                           : Random::FromClock().NextInt()));
    RegisterGameScenes(engine);
    engine.LoadScene(kBootSceneName);
}

int RunGame(const ProgramOptions& options) {
    Engine engine;
    SetUpEngine(engine, options);
    const int64_t frames = options.frames.value_or(kDefaultHeadlessFrames);
    for (int64_t i = 0; i < frames; ++i) engine.Tick(kFrameTime);
    fmt::print("Ran {} frames ({:.1f} s of game time).\n", frames,
               static_cast<double>(frames) * kFrameTime);
    return 0;
}

}  // namespace dg
