#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_device.h"

struct Mix_Chunk;

namespace dg {

// The real speakers, through SDL_mixer. The game's clips are synthesised when the device
// opens (SynthesiseSound), each at a few pitches so that repeated sounds can vary; a request picks
// the nearest. Music plays on a channel of its own, looping.
class SdlMixerAudioDevice final : public AudioDevice {
public:
    // Null, with the reason, when there is no sound to be had: the audio subsystem does not
    // start, the driver is SDL's "dummy" (a chosen silence), or the mixer does not open.
    static std::unique_ptr<SdlMixerAudioDevice> Open(std::string& why);
    ~SdlMixerAudioDevice() override;
    SdlMixerAudioDevice(const SdlMixerAudioDevice&) = delete;
    SdlMixerAudioDevice& operator=(const SdlMixerAudioDevice&) = delete;

    void Play(const AudioClip& clip, float volume, float pitch, int voice) override;
    void Stop(int voice) override;
    void SetMusic(const AudioClip* clip, float volume) override;

    static constexpr float PITCHES[] = {0.92f, 0.96f, 1.0f, 1.04f, 1.08f};

private:
    SdlMixerAudioDevice() = default;
    struct ChunkFree {
        void operator()(Mix_Chunk* chunk) const;
    };
    struct Sound {
        std::string name;
        bool music = false;
        // One PCM buffer (interleaved stereo, 16 bit) and its chunk per pitch of PITCHES; the
        // chunks point into the buffers.
        std::vector<std::vector<int16_t>> pcm;
        std::vector<std::unique_ptr<Mix_Chunk, ChunkFree>> chunks;
    };
    const Sound* Find(const std::string& name) const;
    void Synthesise();

    std::vector<Sound> sounds_;
    std::vector<int> voiceOfChannel_;  // per channel, the voice last started there
    std::string music_;
    bool open_ = false;
};

}  // namespace dg
