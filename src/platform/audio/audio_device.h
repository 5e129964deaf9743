#pragma once

#include "platform/audio/audio_clip.h"

namespace dg {

// Where sounds go. The program gives one to the scene's sources through AudioSource::Flush
// and to the game's sound service (the engine itself makes no sound, so tests and headless
// runs stay silent).
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // `voice` identifies one playing sound so Stop can end it; 0 for a sound nobody stops.
    virtual void Play(const AudioClip& clip, float volume, float pitch, int voice) = 0;
    virtual void Stop(int voice) = 0;
    // The looping background track, null for none. Called every frame: the same clip again
    // only changes its volume, another one replaces it.
    virtual void SetMusic(const AudioClip* /*clip*/, float /*volume*/) {}
};

class NullAudioDevice final : public AudioDevice {
public:
    void Play(const AudioClip&, float, float, int) override {}
    void Stop(int) override {}
};

}  // namespace dg
