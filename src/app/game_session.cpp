#include "app/game_session.h"

#include <SDL.h>
#include <fmt/core.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "app/autopilot.h"
#include "app/debug_chest.h"
#include "app/gamepad_vibration.h"
#include "app/gl_renderer.h"
#include "app/imgui_layer.h"
#include "app/input_mapping.h"
#include "app/input_recorder.h"
#include "app/replay_files.h"
#include "app/replay_watch.h"
#include "app/scene_renderer.h"
#include "app/screenshot.h"
#include "app/sdl_mixer_audio_device.h"
#include "app/stats_overlay.h"
#include "app/ui_renderer.h"
#include "app/window.h"
#include "content/game_scenes.h"
#include "interface/pause_menu_ui.h"
#include "interface/settings_menu_ui.h"
#include "platform/audio/audio_device.h"
#include "platform/jobs/parallel_for.h"
#include "platform/render/camera.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/services/log.h"
#include "platform/services/outbox_analytics.h"
#include "platform/services/random.h"
#include "platform/store/sqlite_settings_store.h"
#include "services/game_config.h"
#include "services/player_settings.h"
#include "services/sound_service.h"

namespace dg {

namespace {

// The pause menu's QUIT: the game only asks; closing the window is the program's business.
bool QuitChosen(Engine& engine) {
    Scene* scene = engine.ActiveScene();
    PauseMenuUI* menu = scene ? scene->FindObjectOfType<PauseMenuUI>() : nullptr;
    return menu && menu->QuitRequested();
}

template <class T>
T* FindInScene(Engine& engine) {
    Scene* scene = engine.ActiveScene();
    return scene ? scene->FindObjectOfType<T>() : nullptr;
}

// The real speakers, or silence (with the reason) when there are none to be had.
std::unique_ptr<AudioDevice> OpenAudio(Engine& engine) {
    std::string why;
    if (std::unique_ptr<AudioDevice> device = SdlMixerAudioDevice::Open(why)) return device;
    engine.log().Warning(fmt::format("no sound: {}", why));
    return std::make_unique<NullAudioDevice>();
}

// Hands the frame's sounds to the device. Only windowed runs call it: headless runs and
// tests leave the sound service's requests unplayed.
void FlushSounds(Engine& engine, AudioDevice& audio) {
    if (Scene* scene = engine.ActiveScene())
        if (SoundService* sounds = scene->Service<SoundService>()) sounds->Flush(audio);
}

constexpr float FRAME_TIME = 1.0f / 60.0f;
constexpr float MAX_FRAME_TIME = 0.1f;  // a stall (window drag, breakpoint) is not a leap

// What a --stress run measured in its window, for machines where nobody reads the overlay.
void PrintStressSummary(int asked, const StatsOverlay& stats, Engine& engine) {
    const int64_t n = stats.Frames();
    if (n == 0) {
        fmt::print("Stress: {} mobs asked for; no frame was timed.\n", asked);
        return;
    }
    const double frame = stats.TotalSeconds() / static_cast<double>(n);
    fmt::print(
        "Stress: {} mobs asked for, {} on the field at the end; {} frames drawn: {:.1f} fps on "
        "average ({:.2f} ms a frame, the scene's drawing {:.2f} ms of it).\n",
        asked, LiveMobs(engine.ActiveScene()), n, 1.0 / frame, frame * 1000.0,
        stats.SceneDrawSeconds() / static_cast<double>(n) * 1000.0);
}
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

// The screen the game sees when there is no window: the reference canvas, or the window a
// replayed recording was made in (the camera and the pointer see what they saw then).
ScreenMapping HeadlessMapping(const ProgramOptions& options) {
    if (options.inputScript && options.inputScript->notes.window) {
        const auto [width, height] = *options.inputScript->notes.window;
        return ScreenMapping::ForWindow(static_cast<float>(width), static_cast<float>(height));
    }
    return ScreenMapping::ForWindow(Canvas::REFERENCE_WIDTH, Canvas::REFERENCE_HEIGHT);
}

// A replayed recording lasts as long as the recorded run, unless told otherwise.
int64_t ReplayFrames(const ProgramOptions& options, int64_t otherwise) {
    if (options.inputScript && options.inputScript->notes.frames)
        return *options.inputScript->notes.frames;
    return otherwise;
}

const ReplayNotes* Replayed(const ProgramOptions& options) {
    return options.inputScript ? &options.inputScript->notes : nullptr;
}

// The recording the run writes: --record's file, else (windowed runs) a new one in the data
// directory. Null when there is none; a failure with the game's own folder is only a warning
// (the game is still worth playing), one with --record's file was refused at the start.
std::unique_ptr<InputRecorder> OpenRecording(const ProgramOptions& options, bool windowed,
                                             Log& log) {
    std::string error;
    if (!options.record.empty()) {
        auto recorder = InputRecorder::Open(options.record, true, error);
        if (!recorder) log.Error(fmt::format("cannot record the run: {}", error));
        return recorder;
    }
    if (!windowed) return nullptr;
    const std::filesystem::path folder = ReplayFiles::Folder(options.dataDir);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    auto recorder = InputRecorder::Open(
        folder / ReplayFiles::NameFor(options.seed.value_or(0), std::chrono::system_clock::now()),
        false, error);
    if (!recorder) {
        log.Warning(fmt::format("cannot record the run: {}", ec ? ec.message() : error));
        return nullptr;
    }
    // The new one counts among those kept.
    ReplayFiles::Prune(folder, ReplayFiles::KEEP, log);
    return recorder;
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
    const ScreenMapping mapping = HeadlessMapping(options);
    input.SetMapping(mapping);
    std::unique_ptr<InputScriptPlayer> script;
    if (options.inputScript) script = std::make_unique<InputScriptPlayer>(*options.inputScript);
    const std::unique_ptr<InputRecorder> recorder = OpenRecording(options, false, engine.log());
    if (!options.record.empty() && !recorder) return exit_code::FAILED;
    if (recorder) {
        recorder->Begin(options.seed.value_or(0), static_cast<int>(mapping.windowWidth),
                        static_cast<int>(mapping.windowHeight), options.today, options.daily);
        input.SetRecorder(recorder.get());
    }
    ReplayWatch watch(recorder.get(), Replayed(options));

    const int64_t frames = FrameLimit(options, ReplayFrames(options, DEFAULT_HEADLESS_FRAMES));
    double gameTime = 0.0;
    for (int64_t i = 0; i < frames; ++i) {
        if (recorder) recorder->SetTime(gameTime);
        if (script) script->Apply(gameTime, input);
        SizeMainCamera(engine, mapping);
        engine.Tick(FRAME_TIME);
        gameTime += FRAME_TIME;
        if (failure.failed) return ReportSceneFailure(failure);
        watch.AfterFrame(i + 1, engine.ActiveScene());
    }
    input.SetRecorder(nullptr);
    fmt::print("Ran {} frames ({:.1f} s of game time).\n", frames, gameTime);
    int exitCode = watch.Finish(frames, engine.ActiveScene()) ? exit_code::OK : exit_code::FAILED;
    if (!options.screenshot.empty()) {
        fmt::print(stderr, "driftgrid: no screenshot written: --screenshot needs a window\n");
        exitCode = exit_code::FAILED;
    }
    return exitCode;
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
    const std::unique_ptr<AudioDevice> audio = OpenAudio(engine);
    sceneRenderer.SetAudioDevice(audio.get());
    StatsOverlay stats;
    std::unique_ptr<InputScriptPlayer> script;
    if (options.inputScript) {
        script = std::make_unique<InputScriptPlayer>(*options.inputScript);
        input.SetDevicesEnabled(false);
    }
    // A debug aid for pictures of a long run: with DRIFTGRID_DEBUG_AUTOPILOT=1 the autopilot
    // plays the windowed run (its input goes past the recorder, so the recording will not replay).
    std::unique_ptr<Autopilot> pilot;
    constexpr int64_t PILOT_DRAWN_FRAMES = 60;
    if (const char* value = std::getenv("DRIFTGRID_DEBUG_AUTOPILOT");
        value && std::string_view(value) == "1")
        pilot = std::make_unique<Autopilot>(engine);
    DebugChest debugChest(engine, options.assetDir.empty()
                                      ? std::filesystem::path(DRIFTGRID_ASSET_DIR)
                                      : options.assetDir);
    const std::unique_ptr<InputRecorder> recorder = OpenRecording(options, true, engine.log());
    if (!options.record.empty() && !recorder) {
        exitCode = exit_code::FAILED;
        return true;
    }
    if (recorder) {
        const DrawableSize size = window->GetWindowSize();
        recorder->Begin(options.seed.value_or(0), size.width, size.height, options.today,
                        options.daily);
        input.SetRecorder(recorder.get());
    }
    ReplayWatch watch(recorder.get(), Replayed(options));

    // Scripted and time-limited runs draw a frame per 1/60 s step; played ones step the game
    // 1/60 s at a time as real time passes (none, one or a few steps per drawn frame), so
    // that what a player did replays exactly whatever the display's rate was.
    const bool stepPerFrame = options.FixedTimeStep();
    const int64_t frameLimit = FrameLimit(options, ReplayFrames(options, -1));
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
        const double drawStart = now();
        sceneRenderer.Draw(engine.ActiveScene(), *gl, window->GetDrawableSize(), mapping,
                           static_cast<float>(gameTime));
        stats.AddSceneDraw(now() - drawStart);
        layer->NewFrame();
        sceneRenderer.DrawLabels(*layer, mapping);
        uiRenderer.Draw(engine.ActiveScene(), *layer, mapping, input.Interface(), &input.Focus());
        // While paused (cards, pause menu) the stick steers nothing, so it is not shown.
        if (!GameConfig::Pause(engine)) uiRenderer.DrawJoystick(engine.joystick(), mapping);
        stats.Draw(engine.ActiveScene(), *layer, mapping);
        layer->Render();
    };

    // The stored fullscreen choice, applied at the start and whenever it changes (the
    // settings screen, F11).
    bool fullscreen = window->IsFullscreen();
    bool wantFullscreen = PlayerSettings::Load(engine.store()).fullscreen;

    int64_t frames = 0;
    double last = now();
    double owed = 0.0;  // real time not yet simulated
    bool drawnUnswapped = false;
    while (true) {
        const double frameStart = now();
        refreshMapping();
        if (recorder) recorder->SetTime(gameTime);
        bool focusLost = false;
        window->PollEvents([&](const SDL_Event& event) {
            layer->ProcessEvent(event);
            input.HandleEvent(event);
            if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                focusLost = true;
        });
        // A player who looks away finds the run waiting. Scripted runs have no focus to lose
        // (a script says "blur" instead); played runs record it, so replays pause there too.
        if (focusLost && !script) input.FocusLost();
        if (input.TakeStatsToggle()) stats.Toggle();
        SettingsMenuUI* settings = FindInScene<SettingsMenuUI>(engine);
        if (settings) wantFullscreen = settings->Current().fullscreen;
        if (input.TakeFullscreenToggle()) {
            wantFullscreen = !fullscreen;
            if (settings) {
                settings->SetFlag(SettingsMenuUI::Flag::Fullscreen, wantFullscreen);
            } else {
                engine.store().SetInt(PlayerSettings::FULLSCREEN_KEY, wantFullscreen ? 1 : 0);
            }
        }
        if (wantFullscreen != fullscreen) {
            std::string why;
            if (!window->SetFullscreen(wantFullscreen, &why))
                engine.log().Warning(fmt::format("cannot switch fullscreen: {}", why));
            fullscreen = wantFullscreen;  // tried once; a failure is not retried every frame
        }
        if (window->QuitRequested() || QuitChosen(engine)) break;

        owed = stepPerFrame ? FRAME_TIME
                            : std::min(owed + std::max(frameStart - last, 0.0),
                                       static_cast<double>(MAX_FRAME_TIME));
        last = frameStart;
        bool done = false;
        while (owed >= FRAME_TIME - 1e-9 && !done) {
            owed -= FRAME_TIME;
            if (script) script->Apply(gameTime, input);
            debugChest.Update(gameTime);
            SizeMainCamera(engine, mapping);
            if (pilot) pilot->Steer();
            engine.Tick(FRAME_TIME);
            FlushSounds(engine, *audio);
            gameTime += FRAME_TIME;
            ++frames;
            if (failure.failed) {
                exitCode = ReportSceneFailure(failure);
                return true;
            }
            watch.AfterFrame(frames, engine.ActiveScene());
            done = frameLimit >= 0 && frames >= frameLimit;
            if (recorder) recorder->SetTime(gameTime);
        }

        // The debug pilot's pictures need only the end of a timed run: until its last second
        // the frames are stepped undrawn (a software renderer would take an hour over five
        // minutes of crowds).
        if (pilot && stepPerFrame && !done && frames < frameLimit - PILOT_DRAWN_FRAMES) continue;
        drawFrame();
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
        stats.AddFrame(now() - frameStart);
    }

    input.SetRecorder(nullptr);
    exitCode = watch.Finish(frames, engine.ActiveScene()) ? exit_code::OK : exit_code::FAILED;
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
    if (options.stressMobs > 0) PrintStressSummary(options.stressMobs, stats, engine);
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
    engine.SetTodaysSeed(options.today);
    engine.SetDailyPlaying(options.daily);
    GameSceneOptions scenes;
    scenes.assetDir =
        options.assetDir.empty() ? std::filesystem::path(DRIFTGRID_ASSET_DIR) : options.assetDir;
    scenes.debugKeys = options.debugKeys;
    scenes.stressMobs = options.stressMobs;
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
    if (options.workers > 0) {
        // Held for the whole run: every parallel job of the game then uses at most that many
        // threads, which must not change what happens (the state hashes show it does not).
        JobWorkers workers(options.workers);
        int exitCode = exit_code::FAILED;
        ProgramOptions inner = options;
        inner.workers = 0;
        workers.Run([&] { exitCode = RunGame(inner); });
        return exitCode;
    }
    if (options.autopilot) return RunAutopilot(options);
    if (!options.seed) {
        // Chosen here, so that a recording can say which it was.
        ProgramOptions seeded = options;
        seeded.seed = static_cast<uint64_t>(Random::FromClock().NextInt());
        return RunGame(seeded);
    }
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
