/*
 * Animates one step of an unlock bar. OnEnable resets the whole run and sets the starting fill;
 * LateUpdate then waits, grows the bar and plays the sounds until finish_ stops it. The stored
 * module count is raised in OnEnable, before the animation plays.
 */
#include "meta/skinfill.h"

#include "platform/math/mathf.h"
#include "platform/scene/engine.h"
#include "platform/store/settings_store.h"
#include "platform/time/time.h"

namespace dg {

void Skinfill::ShowPercent() {
    if (percent && fill)
        percent->text = std::to_string(Mathf::TruncToInt(fill->fillAmount * 100.0f)) + "%";
}

void Skinfill::OnEnable() {
    if (level < 0 || level >= static_cast<int32_t>(moduleSprites.size())) {
        gameObject().SetActive(false);
        return;
    }
    audio_ = GetComponent<AudioSource>();
    if (fill) fill->fillAmount = static_cast<float>(stage) * 0.19f;
    ShowPercent();
    if (percent) percent->gameObject().SetActive(true);
    if (win) win->SetActive(false);
    if (skin) skin->sprite = moduleSprites[static_cast<size_t>(level)];
    t_ = 0.0f;
    finish_ = false;
    pitch_ = 1.0f;
    if (audio_) audio_->SetPitch(pitch_);
    // Only the last step passes: stage 3 gives 0.8, stage 4 gives 1.0. With nothing stored the
    // count goes from 9 to 10.
    if (static_cast<float>(stage) * 0.2f + 0.2f > 0.98f) {
        SettingsStore& store = engine().store();
        store.SetInt(OPENED_MODULES, store.GetInt(OPENED_MODULES, 9) + 1);
    }
}

void Skinfill::LateUpdate() {
    if (finish_ || !fill) return;
    // Unscaled time keeps the bar moving whatever the game's time scale is.
    const float dt = time().unscaledDeltaTime;
    if (t_ < 1.0f) {
        t_ += dt;
        return;
    }
    // The sound restarts whenever the source falls silent, each time 0.025 higher in pitch.
    if (audio_ && !audio_->IsPlaying() && growsound) {
        audio_->PlayOneShot(growsound);
        pitch_ += 0.025f;
        audio_->SetPitch(pitch_);
    }
    const float target = static_cast<float>(stage) * 0.2f + 0.2f;
    fill->fillAmount = Mathf::MoveTowards(fill->fillAmount, target, speed * dt);
    ShowPercent();
    // The fill snaps once within 0.01 of the target: at stage 2, from 0.59 to 0.6.
    if (fill->fillAmount >= static_cast<float>(stage) * 0.2f + 0.19f) {
        // The label follows the snap too, or it would end a point short of the bar (59 %).
        fill->fillAmount = target;
        ShowPercent();
        if (fill->fillAmount > 0.99f) {
            if (audio_) {
                audio_->Stop();
                pitch_ = 1.0f;
                audio_->SetPitch(pitch_);
                if (winsound) audio_->PlayOneShot(winsound);
            }
            if (win) win->SetActive(true);
            if (percent) percent->gameObject().SetActive(false);
            fill->fillAmount = 1.0f;
        }
        finish_ = true;
    }
}

}  // namespace dg
