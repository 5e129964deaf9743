#pragma once

namespace dg {

class SettingsStore;

// The player's choices of the settings screen, kept in the store under their own keys and
// read again at start. Volumes are 0..1. The vibration choice stays with GameConfig
// ("Vibration"), which the pause menu already switches.
struct PlayerSettings {
    static constexpr const char* MASTER_VOLUME_KEY = "MasterVolume";
    static constexpr const char* MUSIC_VOLUME_KEY = "MusicVolume";
    static constexpr const char* EFFECTS_VOLUME_KEY = "EffectsVolume";
    static constexpr const char* FULLSCREEN_KEY = "Fullscreen";
    static constexpr const char* SCREEN_SHAKE_KEY = "ScreenShake";
    static constexpr const char* FLASHES_KEY = "Flashes";
    static constexpr const char* DAMAGE_NUMBERS_KEY = "DamageNumbers";

    float masterVolume = 1.0f;
    float musicVolume = 0.6f;
    float effectsVolume = 0.8f;
    bool fullscreen = false;
    bool screenShake = true;
    bool flashes = true;
    bool damageNumbers = true;

    // Absent keys keep the defaults above; volumes out of 0..1 (a hand-edited store) are
    // clamped into it.
    static PlayerSettings Load(const SettingsStore& store);
    void Save(SettingsStore& store) const;
};

}  // namespace dg
