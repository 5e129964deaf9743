/*
 * Edits a working copy of the player's settings and passes each change on at once. SetVolume and
 * SetFlag change settings_ and then run Apply, Save and ShowValues, so services, store and widgets
 * follow the same values. saved_ holds what was last read from or written to the store, and Save
 * compares against it. Vibration stands apart: it is kept in vibration_ and goes through
 * GameConfig.
 */
#include "interface/settings_menu_ui.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "interface/global_ui.h"
#include "interface/text_pool.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/store/settings_store.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "services/game_config.h"
#include "services/sound_service.h"

namespace dg {

namespace {

// The enum's order is the slot order of volumeSliders and volumeTexts, so reordering one means
// reordering the others.
size_t Index(SettingsMenuUI::Volume v) {
    return static_cast<size_t>(v);
}

}  // namespace

void SettingsMenuUI::Start() {
    settings_ = PlayerSettings::Load(engine().store());
    saved_ = settings_;
    vibration_ = GameConfig::HasVibration(engine());
    ShowValues();
}

void SettingsMenuUI::Open() {
    if (!panel) return;
    settings_ = PlayerSettings::Load(engine().store());
    // Both copies are reset together; a stale saved_ would make Save skip a changed key or write
    // an unchanged one.
    saved_ = settings_;
    vibration_ = GameConfig::HasVibration(engine());
    ShowValues();
    panel->SetActive(true);
}

void SettingsMenuUI::Back() {
    // IsOpen is also false when there is no panel, so the panel needs no check of its own below.
    if (!IsOpen()) return;
    panel->SetActive(false);
    // The pause menu's own vibration switch shows the choice made here.
    if (GlobalUI* ui = scene().Service<GlobalUI>(); ui && ui->vibrationToggle)
        ui->vibrationToggle->SetIsOnWithoutNotify(vibration_);
}

float& SettingsMenuUI::VolumeRef(Volume which) {
    switch (which) {
        case Volume::Master:
            return settings_.masterVolume;
        case Volume::Music:
            return settings_.musicVolume;
        case Volume::Effects:
            break;
    }
    return settings_.effectsVolume;
}

void SettingsMenuUI::SetVolume(Volume which, float value) {
    // NaN has to be stopped here, because std::clamp would let it through to the store.
    if (showing_ || !std::isfinite(value)) return;  // a slider echoing what ShowValues set
    VolumeRef(which) = std::clamp(value, 0.0f, 1.0f);
    Apply();
    Save();
    ShowValues();
}

void SettingsMenuUI::StepVolume(Volume which, int steps) {
    // Whole steps, so ten presses always reach 0 or 1 exactly.
    const float at = std::round(VolumeRef(which) / VOLUME_STEP);
    // A volume of 0.34 rounds to step 3, so one step up gives 0.4. A step past either end is
    // clamped by SetVolume.
    SetVolume(which, (at + static_cast<float>(steps)) * VOLUME_STEP);
}

void SettingsMenuUI::SetFlag(Flag which, bool on) {
    switch (which) {
        case Flag::Fullscreen:
            settings_.fullscreen = on;
            break;
        case Flag::ScreenShake:
            settings_.screenShake = on;
            break;
        case Flag::Flashes:
            settings_.flashes = on;
            break;
        case Flag::DamageNumbers:
            settings_.damageNumbers = on;
            break;
        case Flag::Vibration:
            vibration_ = on;
            // Stored here, since Save has no key for vibration.
            GameConfig::SetVibration(engine(), on);
            break;
    }
    Apply();
    Save();
    ShowValues();
}

void SettingsMenuUI::Apply() {
    if (SoundService* sounds = scene().Service<SoundService>()) sounds->ApplySettings(settings_);
    if (TextPool* popups = scene().Service<TextPool>())
        popups->damageNumbers = settings_.damageNumbers;
}

void SettingsMenuUI::Save() {
    SettingsStore& store = engine().store();
    const auto volume = [&store](const char* key, float now, float was) {
        // Exact comparison works because saved_ is a plain copy of settings_, so an untouched
        // value is equal to the bit.
        if (now != was) store.SetFloat(key, now);
    };
    const auto flag = [&store](const char* key, bool now, bool was) {
        if (now != was) store.SetInt(key, now ? 1 : 0);
    };
    // Only what changed: a slider drag changes one value many times a second.
    volume(PlayerSettings::MASTER_VOLUME_KEY, settings_.masterVolume, saved_.masterVolume);
    volume(PlayerSettings::MUSIC_VOLUME_KEY, settings_.musicVolume, saved_.musicVolume);
    volume(PlayerSettings::EFFECTS_VOLUME_KEY, settings_.effectsVolume, saved_.effectsVolume);
    flag(PlayerSettings::FULLSCREEN_KEY, settings_.fullscreen, saved_.fullscreen);
    flag(PlayerSettings::SCREEN_SHAKE_KEY, settings_.screenShake, saved_.screenShake);
    flag(PlayerSettings::FLASHES_KEY, settings_.flashes, saved_.flashes);
    flag(PlayerSettings::DAMAGE_NUMBERS_KEY, settings_.damageNumbers, saved_.damageNumbers);
    // The new baseline, taken only after all the comparisons above.
    saved_ = settings_;
}

void SettingsMenuUI::ShowValues() {
    // Setting a slider can call back into SetVolume, which calls ShowValues again; the flag breaks
    // that loop and must stay up until the last slider is set. The toggles are set without
    // notifying instead.
    showing_ = true;
    const Volume volumes[VOLUMES] = {Volume::Master, Volume::Music, Volume::Effects};
    for (Volume v : volumes) {
        const float value = VolumeRef(v);
        if (Slider* slider = volumeSliders[Index(v)].get()) {
            slider->SetMaxValue(1.0f);
            slider->SetValue(value);
        }
        if (Text* text = volumeTexts[Index(v)].get())
            text->text = std::to_string(static_cast<int>(std::lround(value * 100.0f))) + "%";
    }
    // The order must match both the Flag enum and flagToggles.
    const bool flags[FLAGS] = {settings_.fullscreen, settings_.screenShake, settings_.flashes,
                               settings_.damageNumbers, vibration_};
    for (size_t i = 0; i < static_cast<size_t>(FLAGS); ++i)
        if (Toggle* toggle = flagToggles[i].get()) toggle->SetIsOnWithoutNotify(flags[i]);
    showing_ = false;
}

}  // namespace dg
