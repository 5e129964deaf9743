/*
 * Forwards each call to the vibration interface of the engine passed in and keeps no state of its
 * own, so the effect depends on that engine alone.
 */
#include "services/vibrator_wrapper.h"

#include "platform/scene/engine.h"
#include "platform/services/vibration.h"

namespace dg {

void VibratorWrapper::Vibrate(Engine& engine) {
    engine.vibration().Vibrate();
}

void VibratorWrapper::Vibrate(Engine& engine, int64_t milliseconds) {
    engine.vibration().Vibrate(milliseconds);
}

void VibratorWrapper::Vibrate(Engine& engine, std::span<const int64_t> pattern, int32_t repeat) {
    engine.vibration().Vibrate(pattern, repeat);
}

void VibratorWrapper::Cancel(Engine& engine) {
    engine.vibration().Cancel();
}

}  // namespace dg
