#include "app/game_session.h"

#include <SDL.h>
#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/autopilot.h"
#include "app/gamepad_vibration.h"
#include "app/gl_renderer.h"
#include "app/imgui_layer.h"
#include "app/input_mapping.h"
#include "app/scene_renderer.h"
#include "app/screenshot.h"
#include "app/ui_renderer.h"
#include "app/window.h"
#include "content/game_scenes.h"
#include "interface/pause_menu_ui.h"
#include "platform/audio/audio_device.h"
#include "platform/render/camera.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/services/log.h"
#include "platform/services/outbox_analytics.h"
#include "platform/services/random.h"
#include "platform/store/sqlite_settings_store.h"
#include "services/game_config.h"

namespace dg {

namespace {

// The pause menu's QUIT: the game only asks; closing the window is the program's business.
bool QuitChosen(Engine& engine) {
    Scene* scene = engine.ActiveScene();
    PauseMenuUI* menu = scene ? scene->FindObjectOfType<PauseMenuUI>() : nullptr;
    return menu && menu->QuitRequested();
}

constexpr float FRAME_TIME = 1.0f / 60.0f;
constexpr float MAX_FRAME_TIME = 0.1f;  // a stall (window drag, breakpoint) is not a leap
constexpr int64_t DEFAULT_HEADLESS_FRAMES = 60 * 60;  // one minute of game time

// How many frames a run may take: --frames, --exit-after (whichever is first), or unbounded.
int64_t FrameLimit(const ProgramOptions& options, int64_t otherwise) {
    int64_t limit = options.frames.value_or(-1);
    if (options.exitAfter) {
        const auto byTime = static_cast<int64_t>(std::ceil(*options.exitAfter / FRAME_TIME - 1e-6));
        limit = limit < 0 ? byTime : std::min(limit, byTime);
    }
    return limit < 0 ? otherwise : limit;
}

// The screen the game sees when there is no window: the reference canvas.
ScreenMapping HeadlessMapping() {
    return ScreenMapping::ForWindow(Canvas::REFERENCE_WIDTH, Canvas::REFERENCE_HEIGHT);
}

void SizeMainCamera(Engine& engine, const ScreenMapping& mapping) {
    if (Scene* scene = engine.ActiveScene()) {
        if (Camera* camera = Camera::Main(*scene)) {
            const Vector2 size = mapping.ScreenSize();
            camera->SetPixelSize(size.x, size.y);
        }
    }
}

int RunHeadless(const ProgramOptions& options) {
    Engine engine;
    SceneFailure failure;
    SetUpEngine(engine, options, &failure);
    InputMapper input(engine);
    const ScreenMapping mapping = HeadlessMapping();
    input.SetMapping(mapping);
    std::unique_ptr<InputScriptPlayer> script;
    if (options.inputScript) script = std::make_unique<InputScriptPlayer>(*options.inputScript);

    const int64_t frames = FrameLimit(options, DEFAULT_HEADLESS_FRAMES);
    double gameTime = 0.0;
    for (int64_t i = 0; i < frames; ++i) {
        if (script) script->Apply(gameTime, input);
        SizeMainCamera(engine, mapping);
        engine.Tick(FRAME_TIME);
        gameTime += FRAME_TIME;
        if (failure.failed) return ReportSceneFailure(failure);
    }
    fmt::print("Ran {} frames ({:.1f} s of game time).\n", frames, gameTime);
    if (!options.screenshot.empty()) {
        fmt::print(stderr, "driftgrid: no screenshot written: --screenshot needs a window\n");
        return 1;
    }
    return 0;
}

// Declared before the InputMapper, so the mapper closes its controller first.
struct SubsystemGuard {
    explicit SubsystemGuard(Uint32 flags) : flags(SDL_InitSubSystem(flags) == 0 ? flags : 0) {}
    ~SubsystemGuard() {
        if (flags != 0) SDL_QuitSubSystem(flags);
    }
    SubsystemGuard(const SubsystemGuard&) = delete;
    SubsystemGuard& operator=(const SubsystemGuard&) = delete;
    Uint32 flags;
};

// Returns false (with the reason) when no window can be made; otherwise runs the game in it
// and sets the exit code.
bool RunWindowed(const ProgramOptions& options, std::string& error, int& exitCode) {
    WindowOptions windowOptions;
    windowOptions.width = options.windowWidth;
    windowOptions.height = options.windowHeight;
    std::unique_ptr<Window> window = Window::Create(windowOptions, error);
    if (!window) return false;
    std::unique_ptr<GlRenderer> gl = GlRenderer::Create(error);
    if (!gl) return false;
    std::unique_ptr<ImGuiLayer> layer = ImGuiLayer::Create(*window, error);
    if (!layer) return false;
    // Game controllers are optional: without the subsystem the keyboard still steers.
    const SubsystemGuard controllers(SDL_INIT_GAMECONTROLLER);

    Engine engine;
    SceneFailure failure;
    SetUpEngine(engine, options, &failure);
    // After the controller subsystem: the engine (and its rumble) goes before the guard.
    engine.SetVibration(std::make_unique<GamepadVibration>());
    InputMapper input(engine);
    SceneRenderer sceneRenderer;
    UiRenderer uiRenderer;
    NullAudioDevice audio;
    sceneRenderer.SetAudioDevice(&audio);
    std::unique_ptr<InputScriptPlayer> script;
    if (options.inputScript) {
        script = std::make_unique<InputScriptPlayer>(*options.inputScript);
        input.SetDevicesEnabled(false);
    }

    const bool fixedStep = options.FixedTimeStep();
    const int64_t frameLimit = FrameLimit(options, -1);
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const auto now = [&] { return static_cast<double>(SDL_GetPerformanceCounter()) / frequency; };

    ScreenMapping mapping;
    const auto refreshMapping = [&] {
        const DrawableSize size = window->GetWindowSize();
        mapping = ScreenMapping::ForWindow(static_cast<float>(size.width),
                                           static_cast<float>(size.height));
        input.SetMapping(mapping);
    };
    double gameTime = 0.0;
    const auto drawFrame = [&] {
        sceneRenderer.Draw(engine.ActiveScene(), *gl, window->GetDrawableSize(), mapping,
                           static_cast<float>(gameTime));
        layer->NewFrame();
        sceneRenderer.DrawLabels(*layer, mapping);
        uiRenderer.Draw(engine.ActiveScene(), *layer, mapping, input.Interface(), &input.Focus());
        // While paused (cards, pause menu) the stick steers nothing, so it is not shown.
        if (!GameConfig::Pause(engine)) uiRenderer.DrawJoystick(engine.joystick(), mapping);
        layer->Render();
    };

    int64_t frames = 0;
    double last = now();
    bool drawnUnswapped = false;
    while (true) {
        const double frameStart = now();
        refreshMapping();
        window->PollEvents([&](const SDL_Event& event) {
            layer->ProcessEvent(event);
            input.HandleEvent(event);
        });
        if (input.TakeFullscreenToggle()) {
            std::string why;
            if (!window->SetFullscreen(!window->IsFullscreen(), &why))
                engine.log().Warning(fmt::format("cannot switch fullscreen: {}", why));
        }
        if (window->QuitRequested() || QuitChosen(engine)) break;
        if (script) script->Apply(gameTime, input);

        const float dt =
            fixedStep ? FRAME_TIME
                      : std::clamp(static_cast<float>(frameStart - last), 0.0f, MAX_FRAME_TIME);
        last = frameStart;
        SizeMainCamera(engine, mapping);
        engine.Tick(dt);
        gameTime += dt;
        ++frames;
        if (failure.failed) {
            exitCode = ReportSceneFailure(failure);
            return true;
        }

        drawFrame();
        const bool done = frameLimit >= 0 && frames >= frameLimit;
        if (done) {
            drawnUnswapped = true;
            break;
        }
        window->Swap();
        // Vsync normally paces us; where it is off (or not offered), sleep to about 60 fps.
        const double spent = now() - frameStart;
        if (spent < FRAME_TIME - 0.001) {
            SDL_Delay(static_cast<Uint32>((FRAME_TIME - spent) * 1000.0));
        }
    }

    exitCode = 0;
    if (!options.screenshot.empty()) {
        // After a quit request the back buffer holds nothing useful: draw the state again.
        if (!drawnUnswapped) drawFrame();
        const DrawableSize size = window->GetDrawableSize();
        std::string why;
        if (SaveScreenshotPng(options.screenshot.string(), size.width, size.height, why)) {
            fmt::print("Saved a screenshot to {}.\n", options.screenshot.string());
        } else {
            fmt::print(stderr, "driftgrid: cannot save the screenshot: {}\n", why);
            exitCode = 1;
        }
    }
    if (drawnUnswapped) window->Swap();
    fmt::print("Ran {} frames ({:.1f} s of game time).\n", frames, gameTime);
    return true;
}

}  // namespace

void SetUpEngine(Engine& engine, const ProgramOptions& options, SceneFailure* failure) {
    // Normal play prints only what went wrong; the game's traces are for --verbose.
    engine.log().SetThreshold(options.verbose ? LogLevel::Debug : LogLevel::Info);
    engine.SetStore(SqliteSettingsStore::Open(options.dataDir / "settings.db", &engine.log()));
    engine.SetAnalytics(std::make_unique<OutboxAnalytics>(options.dataDir, &engine.log()));
    engine.SetRandom(
        std::make_unique<Random>(options.seed ? *options.seed : Random::FromClock().NextInt()));
    GameSceneOptions scenes;
    scenes.assetDir =
        options.assetDir.empty() ? std::filesystem::path(DRIFTGRID_ASSET_DIR) : options.assetDir;
    scenes.onError = [failure](const std::string& message) {
        if (!failure) return;
        failure->failed = true;
        failure->message = message;
    };
    RegisterGameScenes(engine, std::move(scenes));
    engine.LoadScene(BOOT_SCENE_NAME);
}

int ReportSceneFailure(const SceneFailure& failure) {
    fmt::print(stderr, "driftgrid: cannot start the game: {}\n", failure.message);
    return 1;
}

int RunGame(const ProgramOptions& options) {
    if (options.autopilot) return RunAutopilot(options);
    if (!options.headless) {
        std::string error;
        int exitCode = 0;
        if (RunWindowed(options, error, exitCode)) return exitCode;
        fmt::print(stderr, "driftgrid: cannot open a window ({}); running headless instead.\n",
                   error);
    }
    return RunHeadless(options);
}

}  // namespace dg
