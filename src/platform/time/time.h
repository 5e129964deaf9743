#pragma once

#include <cstdint>

namespace dg {

// The clock of one scene. The game's pause flag never touches it: time always runs.
struct Time {
    float deltaTime = 0.0f;             // seconds since the previous frame (same in every phase)
    float fixedDeltaTime = 0.02f;       // length of one physics step
    double timeSinceLevelLoad = 0.0;    // seconds of frame time since this scene was loaded
    double realtimeSinceStartup = 0.0;  // wall clock, for display only
    int64_t frameCount = 0;             // frames run since the scene loaded
    int targetFrameRate = 60;

    float TimeSinceLevelLoad() const { return static_cast<float>(timeSinceLevelLoad); }
};

}  // namespace dg
