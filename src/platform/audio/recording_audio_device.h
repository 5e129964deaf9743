#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_device.h"

namespace dg {

// Keeps what it was given instead of sounding it: for tests of what the game plays.
class RecordingAudioDevice final : public AudioDevice {
public:
    struct Played {
        std::string clip;
        float volume = 0.0f;
        float pitch = 0.0f;
    };

    void Play(const AudioClip& clip, float volume, float pitch, int) override {
        played.push_back({clip.name, volume, pitch});
    }
    void Stop(int) override {}
    void SetMusic(const AudioClip* clip, float volume) override {
        music = clip ? clip->name : std::string();
        musicVolume = volume;
    }

    int Count(std::string_view clip) const {
        return static_cast<int>(std::count_if(played.begin(), played.end(),
                                              [clip](const Played& p) { return p.clip == clip; }));
    }

    std::vector<Played> played;
    std::string music;  // the track last asked for, empty for none
    float musicVolume = 0.0f;
};

}  // namespace dg
