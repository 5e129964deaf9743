/*
 * Runs an effect's clock: enabling can start it, each update adds frame time, and reaching the
 * duration stops it and can switch its object off.
 */
#include "platform/render/particle_effect.h"

#include <cmath>

#include "platform/scene/game_object.h"

namespace dg {

void ParticleEffect::Play() {
    playing_ = true;
    elapsed_ = 0.0f;
}

void ParticleEffect::Stop() {
    playing_ = false;
}

float ParticleEffect::Progress() const {
    if (duration <= 0.0f) return 1.0f;
    // With a duration of 2 and 5 seconds elapsed, fmod leaves 1, giving 0.5.
    if (loop) return std::fmod(elapsed_, duration) / duration;
    const float p = elapsed_ / duration;
    return p > 1.0f ? 1.0f : p;
}

void ParticleEffect::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleEffect::Update() {
    if (!playing_) return;
    elapsed_ += time().deltaTime;
    if (loop || elapsed_ < duration) return;
    playing_ = false;
    if (deactivateWhenDone) gameObject().SetActive(false);
}

}  // namespace dg
