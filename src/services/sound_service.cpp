/*
 * Queues sound requests during the frame and turns them into device calls in Flush. Play applies
 * the limits and fixes a request's volume and pitch, and PlayAt first scales the volume by
 * distance. The master and effects volumes enter in Flush, so a change still reaches sounds
 * already waiting. Play and Flush both begin the frame through NewFrameIfNeeded, which drops stale
 * requests from the shared queue.
 */
#include "services/sound_service.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_device.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "services/player_settings.h"

namespace dg {

namespace {
// Clip lengths the device does not time by: the synthesised clips are all short.
constexpr float CLIP_LENGTH = 0.5f;
}  // namespace

void SoundService::Awake() {
    scene().services().Replace(*this);
}

void SoundService::Start() {
    ApplySettings(PlayerSettings::Load(engine().store()));
}

void SoundService::OnDestroy() {
    scene().services().Remove(*this);
}

void SoundService::Play(Scene& scene, std::string_view clip, float volume) {
    if (SoundService* sounds = scene.Service<SoundService>()) sounds->Play(clip, volume);
}

void SoundService::PlayAt(Scene& scene, std::string_view clip, Vector3 position, float volume) {
    if (SoundService* sounds = scene.Service<SoundService>())
        sounds->PlayAt(clip, position, volume);
}

// Does its work once per frame number. At frame 10, requests from frame 9 stay and those from
// frame 8 go.
void SoundService::NewFrameIfNeeded() {
    const int64_t frame = scene().time().frameCount;
    if (frame == frame_) return;
    frame_ = frame;
    // A sound asked for between two frames (a button's click while the program handles its
    // events) is flushed with the next one; anything older nobody is going to flush.
    std::erase_if(pending_, [frame](const Request& r) { return r.frame < frame - 1; });
}

float SoundService::NextPitch() {
    // xorshift32: its own stream, so sounds never move the run's random numbers.
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    // Dropping 8 bits leaves 24, which a float holds exactly, so the result cannot round up to 1.
    // A unit of 0 gives pitch 0.94, and 0.5 gives 1.
    const float unit = static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);  // [0, 1)
    return 1.0f + PITCH_SPREAD * (2.0f * unit - 1.0f);
}

void SoundService::Play(std::string_view clip, float volume) {
    // Written as a negation so that a NaN volume is refused too.
    if (clip.empty() || !(volume > 0.0f)) return;
    NewFrameIfNeeded();
    // Requests kept from the previous frame count towards both limits.
    const auto same = std::count_if(pending_.begin(), pending_.end(),
                                    [clip](const Request& r) { return r.clip == clip; });
    if (same >= MAX_SAME_PER_FRAME || pending_.size() >= MAX_PENDING) return;
    pending_.push_back({std::string(clip), std::min(volume, 1.0f), NextPitch(), frame_});
}

void SoundService::PlayAt(std::string_view clip, Vector3 position, float volume) {
    if (const Transform* ear = listener.get()) {
        Vector3 d = position - ear->Position();
        // Height is ignored, so the fade depends on ground distance alone.
        d.y = 0.0f;
        const float distance = d.Magnitude();
        // Full volume up to 14, half at 29.5 (1 - 15.5 / 31), zero from 45 on, where Play drops
        // the request.
        const float fade =
            1.0f - (distance - FULL_VOLUME_DISTANCE) / (SILENT_DISTANCE - FULL_VOLUME_DISTANCE);
        volume *= std::clamp(fade, 0.0f, 1.0f);
    }
    Play(clip, volume);
}

void SoundService::SetVolumes(float master, float music, float effects) {
    const auto unit = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; };
    master_ = unit(master);
    musicVolume_ = unit(music);
    effects_ = unit(effects);
}

void SoundService::ApplySettings(const PlayerSettings& settings) {
    SetVolumes(settings.masterVolume, settings.musicVolume, settings.effectsVolume);
}

void SoundService::Flush(AudioDevice& device) {
    NewFrameIfNeeded();
    const float effects = master_ * effects_;
    if (effects > 0.0f) {
        AudioClip clip;
        clip.duration = CLIP_LENGTH;
        for (const Request& r : pending_) {
            clip.name = r.clip;
            device.Play(clip, r.volume * effects, r.pitch, 0);
        }
    }
    // Emptied even when muted, so raising the volume later does not release old sounds.
    pending_.clear();
    if (music_.empty()) {
        device.SetMusic(nullptr, 0.0f);
    } else {
        const AudioClip track{music_, CLIP_LENGTH};
        device.SetMusic(&track, master_ * musicVolume_);
    }
}

}  // namespace dg
