/*
 * Queues sound requests and hands them to an audio device when Flush is called. Whether the source
 * is playing is judged from clip lengths counted down in Update, not by asking the device.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

namespace dg {

namespace {
constexpr size_t MAX_PENDING = 8;
}  // namespace

void AudioSource::StartClip(const SharedAudioClip& c, float vol) {
    if (!c || !ActiveAndEnabled()) return;
    const float speed = std::max(std::fabs(pitch_), 0.01f);
    // Overlapping sounds keep the longest time left. A 0.5 second clip at pitch 2 lasts 0.25
    // seconds, and the floor of 0.01 avoids dividing by zero.
    remaining_ = std::max(remaining_, c->duration / speed);
    // Nobody flushes in headless runs: keep only the latest few requests.
    if (pending_.size() >= MAX_PENDING) pending_.erase(pending_.begin());
    pending_.push_back({c, vol, pitch_, nextVoice_++});
}

void AudioSource::Play() {
    // Checked here too, or looping_ would be set for a clip that never starts.
    if (!clip || !ActiveAndEnabled()) return;
    looping_ = loop;
    StartClip(clip, volume);
}

void AudioSource::PlayOneShot(const SharedAudioClip& oneShot, float volumeScale) {
    StartClip(oneShot, volume * volumeScale);
}

void AudioSource::Stop() {
    remaining_ = 0.0f;
    looping_ = false;
    pending_.clear();
    stopRequested_ = true;
}

bool AudioSource::IsPlaying() const {
    return looping_ || remaining_ > 0.0f;
}

void AudioSource::Update() {
    if (remaining_ > 0.0f) remaining_ = std::max(0.0f, remaining_ - time().deltaTime);
    if (!IsPlaying() && pending_.empty()) voices_.clear();  // they have all ended
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Flush(AudioDevice& device) {
    // Stops go first, so a sound requested after Stop is not cut off.
    if (stopRequested_) {
        for (int v : voices_)
            device.Stop(v);
        voices_.clear();
        stopRequested_ = false;
    }
    for (const Request& r : pending_) {
        device.Play(*r.clip, r.volume, r.pitch, r.voice);
        voices_.push_back(r.voice);
    }
    pending_.clear();
    if (!IsPlaying()) voices_.clear();
}

}  // namespace dg
