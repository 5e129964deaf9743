#pragma once

#include <string_view>
#include <vector>

namespace dg {

// The game's own sounds, made from oscillators, noise and envelopes when the program starts
// (nothing is read from disk). Mono samples in -1..1.
inline constexpr int SYNTH_SAMPLE_RATE = 44100;

// Every clip and track the synthesiser knows, effects first.
const std::vector<std::string_view>& SynthesisedSounds();
bool IsMusicTrack(std::string_view name);

// The clip `name` at `pitch` (2 sounds an octave up in half the time); empty for a name it
// does not know. Music tracks loop seamlessly and ignore the pitch.
std::vector<float> SynthesiseSound(std::string_view name, float pitch = 1.0f,
                                   int sampleRate = SYNTH_SAMPLE_RATE);

}  // namespace dg
