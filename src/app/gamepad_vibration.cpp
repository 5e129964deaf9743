#include "app/gamepad_vibration.h"

#include <SDL.h>

#include <algorithm>

namespace dg {

namespace {

constexpr Uint16 LOW_MOTOR = 0x9000;
constexpr Uint16 HIGH_MOTOR = 0x6000;

// The controller the input side opened; none when no pad is plugged in (or the subsystem is
// not running, as in headless runs).
SDL_GameController* OpenController() {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return nullptr;
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        if (!SDL_IsGameController(i)) continue;
        if (SDL_GameController* pad =
                SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i))) {
            return pad;
        }
    }
    return nullptr;
}

}  // namespace

void GamepadVibration::Rumble(int64_t milliseconds) {
    if (milliseconds <= 0) return;
    SDL_GameController* pad = OpenController();
    if (!pad) return;
    const auto ms = static_cast<Uint32>(std::min(milliseconds, MAX_MS));
    // A pad without motors says so; that is no fault of ours, so it is not reported.
    SDL_GameControllerRumble(pad, LOW_MOTOR, HIGH_MOTOR, ms);
}

void GamepadVibration::Vibrate(std::span<const int64_t> pattern, int32_t /*repeat*/) {
    int64_t on = 0;
    for (size_t i = 1; i < pattern.size(); i += 2)
        on += std::max<int64_t>(pattern[i], 0);
    Rumble(std::min(on, MAX_MS));
}

void GamepadVibration::Cancel() {
    if (SDL_GameController* pad = OpenController()) SDL_GameControllerRumble(pad, 0, 0, 0);
}

}  // namespace dg
