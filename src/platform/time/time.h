#pragma once

#include <cstdint>

namespace dg {

// The clock of one scene. The game's pause flag never touches it: time always runs.
//
// timeScale slows or speeds the scene's game time: deltaTime, timeSinceLevelLoad, routine
// waits and the number of physics steps follow it (a step keeps its length, fewer of them run
// when slowed). The unscaled pair and the engine's delays keep real frame time, for whatever
// must not slow down with the world (interface fades, the wheel, the shops). A new scene
// starts at 1, so a slowed scene never leaks into the next one.
struct Time {
    static constexpr float MAX_TIME_SCALE = 100.0f;

    float deltaTime = 0.0f;           // scaled seconds since the previous frame (every phase)
    float unscaledDeltaTime = 0.0f;   // the same frame in real frame time
    float fixedDeltaTime = 0.02f;     // length of one physics step
    float timeScale = 1.0f;           // 0 stops game time; read clamped to [0, MAX]
    double timeSinceLevelLoad = 0.0;  // scaled seconds since this scene was loaded
    double unscaledTimeSinceLevelLoad = 0.0;  // real frame time since this scene was loaded
    double realtimeSinceStartup = 0.0;        // wall clock, for display only
    int64_t frameCount = 0;                   // frames run since the scene loaded
    int targetFrameRate = 60;

    float TimeSinceLevelLoad() const { return static_cast<float>(timeSinceLevelLoad); }
    // The scale a frame uses: a value out of range (or not a number) cannot run time backwards
    // or make a frame's catch-up endless.
    float EffectiveScale() const {
        if (!(timeScale >= 0.0f)) return timeScale < 0.0f ? 0.0f : 1.0f;  // NaN reads as 1
        return timeScale < MAX_TIME_SCALE ? timeScale : MAX_TIME_SCALE;
    }
};

}  // namespace dg
