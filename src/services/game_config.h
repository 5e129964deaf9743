#pragma once

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace dg {

// The two process-wide flags: the run is paused, vibration is enabled. The flags are static on
// purpose (every update that must stop while paused reads Pause() without a reference); the
// vibration choice is persisted under "Vibration".
class GameConfig : public Component {
    DG_COMPONENT(GameConfig)
public:
    static constexpr const char* VIBRATION_KEY = "Vibration";

    static bool Pause() { return pause; }
    static bool HasVibration() { return hasVibration; }

    static void SetPause(bool value) { pause = value; }
    // Stores the flag and, while a GameConfig is in the scene, writes "Vibration" = 1 or 0 to
    // that scene's settings store.
    static void SetVibration(bool vibration);

    void Awake() override;
    // Reads "Vibration" (default 1): enabled exactly when the stored value is 1.
    void Start() override;
    void OnDestroy() override;

private:
    static bool pause;
    static bool hasVibration;
    static Ref<GameConfig> current;  // whose store SetVibration writes to
};

}  // namespace dg
