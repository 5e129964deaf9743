#pragma once

#include <cstdint>
#include <span>

namespace dg {

class Engine;

// Makes the device vibrate through the engine's vibration interface (on the desktop: nothing,
// or a gamepad rumble where the platform offers one; in tests: the recording backend). Takes
// the engine explicitly because each scene's engine owns its vibrator: there is no process-
// wide handle to keep.
class VibratorWrapper {
public:
    VibratorWrapper() = delete;

    static void Vibrate(Engine& engine);
    static void Vibrate(Engine& engine, int64_t milliseconds);
    // Android meaning: alternating off/on durations from an off time; repeat is the index to
    // loop from, -1 plays once.
    static void Vibrate(Engine& engine, std::span<const int64_t> pattern, int32_t repeat);
    static bool HasVibrator() { return true; }
    static void Cancel(Engine& engine);
};

}  // namespace dg
