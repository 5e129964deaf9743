/*
 * Copies the player's choices between a plain struct and the settings store, one key per field;
 * Load repairs what it reads, while Save writes the fields as they stand, so an out-of-range
 * volume is clamped at the next Load.
 */
#include "services/player_settings.h"

#include <algorithm>
#include <cmath>

#include "platform/store/settings_store.h"

namespace dg {

namespace {

// The finite test is needed because std::clamp would let a NaN through: 1.7 reads as 1, while NaN
// or infinity gives the default.
float ReadVolume(const SettingsStore& store, const char* key, float def) {
    const float value = store.GetFloat(key, def);
    return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : def;
}

// Just a stored 1 means true; 0, 2 or -1 read as false even where the default is true.
bool ReadFlag(const SettingsStore& store, const char* key, bool def) {
    return store.GetInt(key, def ? 1 : 0) == 1;
}

}  // namespace

PlayerSettings PlayerSettings::Load(const SettingsStore& store) {
    PlayerSettings defaults;
    PlayerSettings s;
    s.masterVolume = ReadVolume(store, MASTER_VOLUME_KEY, defaults.masterVolume);
    s.musicVolume = ReadVolume(store, MUSIC_VOLUME_KEY, defaults.musicVolume);
    s.effectsVolume = ReadVolume(store, EFFECTS_VOLUME_KEY, defaults.effectsVolume);
    s.fullscreen = ReadFlag(store, FULLSCREEN_KEY, defaults.fullscreen);
    s.screenShake = ReadFlag(store, SCREEN_SHAKE_KEY, defaults.screenShake);
    s.flashes = ReadFlag(store, FLASHES_KEY, defaults.flashes);
    s.damageNumbers = ReadFlag(store, DAMAGE_NUMBERS_KEY, defaults.damageNumbers);
    return s;
}

void PlayerSettings::Save(SettingsStore& store) const {
    store.SetFloat(MASTER_VOLUME_KEY, masterVolume);
    store.SetFloat(MUSIC_VOLUME_KEY, musicVolume);
    store.SetFloat(EFFECTS_VOLUME_KEY, effectsVolume);
    store.SetInt(FULLSCREEN_KEY, fullscreen ? 1 : 0);
    store.SetInt(SCREEN_SHAKE_KEY, screenShake ? 1 : 0);
    store.SetInt(FLASHES_KEY, flashes ? 1 : 0);
    store.SetInt(DAMAGE_NUMBERS_KEY, damageNumbers ? 1 : 0);
}

}  // namespace dg
