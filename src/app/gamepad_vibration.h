#pragma once

#include <cstdint>
#include <span>

#include "platform/services/vibration.h"

namespace dg {

// The desktop's vibrator: the rumble of the first connected game controller (SDL), and
// nothing at all without one. The game is always told there is a vibrator, as on the phone.
class GamepadVibration final : public Vibration {
public:
    // One buzz without a duration, and the longest we ever rumble for one call.
    static constexpr int64_t DEFAULT_MS = 200;
    static constexpr int64_t MAX_MS = 5000;

    void Vibrate() override { Rumble(DEFAULT_MS); }
    void Vibrate(int64_t milliseconds) override { Rumble(milliseconds); }
    // A pad cannot pause between pulses: it rumbles for the pattern's on-times in one go,
    // once (a repeating pattern would never end).
    void Vibrate(std::span<const int64_t> pattern, int32_t repeat) override;
    bool HasVibrator() const override { return true; }
    void Cancel() override;

private:
    static void Rumble(int64_t milliseconds);
};

}  // namespace dg
