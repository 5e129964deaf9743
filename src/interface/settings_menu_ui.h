#pragma once

#include <array>

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "services/player_settings.h"

namespace dg {

class Slider;
class Text;
class Toggle;

// The settings screen, opened from the main menu and from the pause menu over whatever is on
// screen; BACK (or Esc, through the pause menu) closes it. Every change is applied at once
// (the sound volumes, the damage numbers, vibration) and written to the store, so it is
// there at the next start; the fullscreen choice is the program's to apply (it reads
// Current()). The screen shake and flash choices are stored for the effects that read them.
class SettingsMenuUI : public Component {
    DG_COMPONENT(SettingsMenuUI)
public:
    static constexpr float VOLUME_STEP = 0.1f;

    enum class Volume { Master, Music, Effects };
    enum class Flag { Fullscreen, ScreenShake, Flashes, DamageNumbers, Vibration };
    static constexpr int VOLUMES = 3;
    static constexpr int FLAGS = 5;

    Ref<GameObject> panel;
    std::array<Ref<Slider>, VOLUMES> volumeSliders;
    std::array<Ref<Text>, VOLUMES> volumeTexts;
    std::array<Ref<Toggle>, FLAGS> flagToggles;

    void Start() override;

    // Reads the stored choices again (F11 or the pause menu may have changed some).
    void Open();
    void Back();
    bool IsOpen() const { return panel && panel->ActiveSelf(); }

    void SetVolume(Volume which, float value);
    void StepVolume(Volume which, int steps);  // steps of VOLUME_STEP, kept in 0..1
    void SetFlag(Flag which, bool on);

    const PlayerSettings& Current() const { return settings_; }

private:
    float& VolumeRef(Volume which);
    void Apply();       // hands the choices to the scene's services
    void Save();        // writes the keys that changed
    void ShowValues();  // the widgets show settings_

    PlayerSettings settings_;
    PlayerSettings saved_;
    bool vibration_ = true;
    bool showing_ = false;
};

}  // namespace dg
