#pragma once

#include "platform/audio/audio_clip.h"

namespace dg {

// Where sounds go. The program gives one to the scene's sources through AudioSource::Flush
// (the engine itself makes no sound, so tests and headless runs stay silent).
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // `voice` identifies one playing sound so Stop can end it.
    virtual void Play(const AudioClip& clip, float volume, float pitch, int voice) = 0;
    virtual void Stop(int voice) = 0;
};

class NullAudioDevice final : public AudioDevice {
public:
    void Play(const AudioClip&, float, float, int) override {}
    void Stop(int) override {}
};

}  // namespace dg
