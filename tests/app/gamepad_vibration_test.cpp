#include "app/gamepad_vibration.h"

#include <gtest/gtest.h>

#include <vector>

namespace dg {
namespace {

// Without a controller (here the subsystem is not even running) every call is silent and
// the game is still told there is a vibrator, as on the phone.
TEST(GamepadVibration, WithoutAPadEveryCallIsSilent) {
    GamepadVibration vibration;
    EXPECT_TRUE(vibration.HasVibrator());
    vibration.Vibrate();
    vibration.Vibrate(70);
    vibration.Vibrate(-5);
    const std::vector<int64_t> pattern{0, 100, 50, 200};
    vibration.Vibrate(pattern, 0);
    vibration.Cancel();
}

}  // namespace
}  // namespace dg
