/*
 * Plays synthesised sounds through SDL_mixer. Open starts SDL audio and the mixer, then renders
 * every known sound into 16-bit stereo buffers that the mixer chunks point into; the destructor
 * takes this down in reverse. Play puts an effect on a free channel and notes its voice there,
 * which is how Stop finds it again. SetMusic loops one track on a channel that effects skip.
 */
#include "app/sdl_mixer_audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/sound_synth.h"

namespace dg {

namespace {

constexpr int CHANNELS = 32;
constexpr int MUSIC_CHANNEL = 0;  // reserved: effects never take it

// Maps 0..1 onto the mixer's 0..128, so 0.5 gives 64; values outside are clamped.
int MixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

std::vector<int16_t> ToStereo(const std::vector<float>& mono) {
    std::vector<int16_t> out(mono.size() * 2);
    for (size_t i = 0; i < mono.size(); ++i) {
        // Clamped before the cast, as a sample of 1.2 would not fit in 16 bits; 1.0 becomes 32767
        // and goes to both left and right.
        const auto s =
            static_cast<int16_t>(std::lround(std::clamp(mono[i], -1.0f, 1.0f) * 32767.0f));
        out[2 * i] = s;
        out[2 * i + 1] = s;
    }
    return out;
}

}  // namespace

void SdlMixerAudioDevice::ChunkFree::operator()(Mix_Chunk* chunk) const {
    Mix_FreeChunk(chunk);  // the samples belong to the device's buffers, not the chunk
}

std::unique_ptr<SdlMixerAudioDevice> SdlMixerAudioDevice::Open(std::string& why) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = std::string("no audio: ") + SDL_GetError();
        return nullptr;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    if (driver && std::strcmp(driver, "dummy") == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        why = "the dummy audio driver plays nothing";
        return nullptr;
    }
    // Exactly our format (SDL converts for the hardware), so the synthesised buffers can be
    // handed over as they are.
    if (Mix_OpenAudioDevice(SYNTH_SAMPLE_RATE, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        why = std::string("the mixer does not open: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlMixerAudioDevice> device(new SdlMixerAudioDevice());
    // Set only once the mixer is open: it tells the destructor that there is something to close.
    device->open_ = true;
    Mix_AllocateChannels(CHANNELS);
    // This only keeps channel 0 from plays that ask for any free channel (-1); Play names its
    // channel and starts its search at 1.
    Mix_ReserveChannels(1);
    device->voiceOfChannel_.assign(CHANNELS, 0);
    device->Synthesise();
    return device;
}

void SdlMixerAudioDevice::Synthesise() {
    for (std::string_view name : SynthesisedSounds()) {
        Sound sound;
        sound.name = std::string(name);
        sound.music = IsMusicTrack(name);
        const size_t variants = sound.music ? 1 : std::size(PITCHES);
        for (size_t i = 0; i < variants; ++i) {
            sound.pcm.push_back(ToStereo(SynthesiseSound(name, sound.music ? 1.0f : PITCHES[i])));
            std::vector<int16_t>& pcm = sound.pcm.back();
            // The chunk points at these samples without copying them, so the buffer must not be
            // resized while the chunk lives. Moving the vector is fine, as its storage stays put.
            // An empty buffer still gets a null entry, which keeps chunk indices in step with
            // PITCHES for Play.
            Mix_Chunk* chunk = pcm.empty() ? nullptr
                                           : Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(pcm.data()),
                                                               static_cast<Uint32>(pcm.size() * 2));
            sound.chunks.emplace_back(chunk);
        }
        sounds_.push_back(std::move(sound));
    }
}

SdlMixerAudioDevice::~SdlMixerAudioDevice() {
    if (!open_) return;
    // Halts every channel first, so that none is still reading samples when they are freed.
    Mix_HaltChannel(-1);
    sounds_.clear();  // the chunks before the mixer closes
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

const SdlMixerAudioDevice::Sound* SdlMixerAudioDevice::Find(const std::string& name) const {
    for (const Sound& s : sounds_)
        if (s.name == name) return &s;
    return nullptr;  // a name the synthesiser does not know stays silent
}

void SdlMixerAudioDevice::Play(const AudioClip& clip, float volume, float pitch, int voice) {
    const Sound* sound = Find(clip.name);
    if (!sound || sound->music || volume <= 0.0f) return;
    size_t best = 0;
    // Finds the prepared variant nearest to the asked pitch; nothing is resampled here. On a tie
    // the earlier entry wins.
    for (size_t i = 1; i < sound->chunks.size(); ++i)
        if (std::fabs(PITCHES[i] - pitch) < std::fabs(PITCHES[best] - pitch)) best = i;
    Mix_Chunk* chunk = sound->chunks[best].get();
    if (!chunk) return;
    // A free channel, its volume set before it starts; when all are busy the sound is
    // dropped (a crowd of them is already loud).
    for (int channel = MUSIC_CHANNEL + 1; channel < CHANNELS; ++channel) {
        if (Mix_Playing(channel)) continue;
        Mix_Volume(channel, MixVolume(volume));
        if (Mix_PlayChannel(channel, chunk, 0) == channel)
            voiceOfChannel_[static_cast<size_t>(channel)] = voice;
        return;
    }
}

void SdlMixerAudioDevice::Stop(int voice) {
    if (voice == 0) return;
    for (int channel = MUSIC_CHANNEL + 1; channel < CHANNELS; ++channel) {
        // Several channels may carry the same voice, so the search goes on after a match. A
        // channel keeps its number after its sound ends, until Stop clears it or the next sound
        // there replaces it.
        if (voiceOfChannel_[static_cast<size_t>(channel)] != voice) continue;
        voiceOfChannel_[static_cast<size_t>(channel)] = 0;
        Mix_HaltChannel(channel);
    }
}

void SdlMixerAudioDevice::SetMusic(const AudioClip* clip, float volume) {
    const std::string wanted = clip ? clip->name : std::string();
    // Asking again for the current track lets it play on without a restart. A null clip gives an
    // empty name, which halts the music. The name is kept even if no such track is found, so the
    // lookup is not repeated on each call.
    if (wanted != music_) {
        music_ = wanted;
        Mix_HaltChannel(MUSIC_CHANNEL);
        const Sound* sound = wanted.empty() ? nullptr : Find(wanted);
        if (sound && sound->music && !sound->chunks.empty() && sound->chunks[0]) {
            Mix_Volume(MUSIC_CHANNEL, MixVolume(volume));
            Mix_PlayChannel(MUSIC_CHANNEL, sound->chunks[0].get(), -1);
        }
    }
    // Runs on every call, so the volume can change while the track plays.
    Mix_Volume(MUSIC_CHANNEL, MixVolume(volume));
}

}  // namespace dg
