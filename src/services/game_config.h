#pragma once

#include "platform/scene/component.h"

namespace dg {

class Engine;

// The run's pause and the vibration choice. Both flags live on the engine (they outlive a
// scene switch); the vibration choice is persisted under "Vibration" and read again by every
// GameConfig when its scene starts.
class GameConfig : public Component {
    DG_COMPONENT(GameConfig)
public:
    static constexpr const char* VIBRATION_KEY = "Vibration";

    static bool Pause(const Engine& engine);
    static void SetPause(Engine& engine, bool pause);
    // Pause() is also true for `seconds` from now (a hit stop); the pause flag is untouched.
    static void HoldGame(Engine& engine, float seconds);
    static bool HasVibration(const Engine& engine);
    // Sets the flag and writes "Vibration" = 1 or 0 to the engine's settings store.
    static void SetVibration(Engine& engine, bool vibration);

    // Reads "Vibration" (default 1): enabled exactly when the stored value is 1.
    void Start() override;
};

}  // namespace dg
