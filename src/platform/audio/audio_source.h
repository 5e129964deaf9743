#pragma once

#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_device.h"
#include "platform/scene/component.h"

namespace dg {

// Plays clips for its object. IsPlaying is true while a clip started by Play or PlayOneShot
// is still sounding, timed by the scene's frame time and the pitch (pitch 2 plays a clip in
// half its length), so code that waits for a sound to end behaves the same with or without
// a sound card.
class AudioSource : public Component {
    DG_COMPONENT(AudioSource)
    DG_LISTED(AudioSource)
public:
    SharedAudioClip clip;  // what Play plays
    float volume = 1.0f;
    bool loop = false;  // Play only

    void SetPitch(float pitch) { pitch_ = pitch; }

    void Play();
    void PlayOneShot(const SharedAudioClip& oneShot, float volumeScale = 1.0f);
    void Stop();
    bool IsPlaying() const;

    // Hands the sounds started since the last call to the device (the program calls this each
    // frame), and the stops.
    void Flush(AudioDevice& device);

    void Update() override;
    void OnDisable() override;

private:
    struct Request {
        SharedAudioClip clip;
        float volume;
        float pitch;
        int voice;
    };
    void StartClip(const SharedAudioClip& c, float vol);

    float pitch_ = 1.0f;
    float remaining_ = 0.0f;
    bool looping_ = false;
    bool stopRequested_ = false;
    int nextVoice_ = 1;
    std::vector<Request> pending_;
    std::vector<int> voices_;  // handed to the device, maybe still playing
};

}  // namespace dg
