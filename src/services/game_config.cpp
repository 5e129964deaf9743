/*
 * Reads and writes the pause, hold and vibration state kept on the engine, so the static calls
 * need no GameConfig in the scene.
 */
#include "services/game_config.h"

#include "platform/scene/engine.h"
#include "platform/store/settings_store.h"

namespace dg {

bool GameConfig::Pause(const Engine& engine) {
    // A hold counts as a pause here, so callers need not tell them apart.
    return engine.GamePaused() || engine.GameHeld();
}

void GameConfig::HoldGame(Engine& engine, float seconds) {
    engine.HoldGame(seconds);
}

void GameConfig::SetPause(Engine& engine, bool pause) {
    engine.SetGamePaused(pause);
}

bool GameConfig::HasVibration(const Engine& engine) {
    return engine.VibrationEnabled();
}

void GameConfig::SetVibration(Engine& engine, bool vibration) {
    engine.SetVibrationEnabled(vibration);
    // Stored as well as set, since the next Start overwrites the engine's flag from the store.
    engine.store().SetInt(VIBRATION_KEY, vibration ? 1 : 0);
}

void GameConfig::Start() {
    engine().SetVibrationEnabled(engine().store().GetInt(VIBRATION_KEY, 1) == 1);
}

}  // namespace dg
