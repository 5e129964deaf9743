/*
 * Builds sound effects and two looping music tracks as mono float samples, using nothing but
 * arithmetic. SynthesiseSound checks its arguments and sends the name to Music or Effect; these
 * lay voices, functions of time, into a Track, whose Finish scales the sum to a chosen peak.
 * Envelopes such as Attack, Decay and Window shape oscillators and noise inside the voices. Noise
 * generators start from a fixed seed and live no longer than one call's work, so equal arguments
 * give equal samples, whatever was made before.
 */
#include "app/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>

#include "services/sound_service.h"

namespace dg {

namespace {

constexpr float TAU = 6.28318530718f;

// A clip under construction: sounds are added into it over a time span.
class Track {
public:
    // A negative length gives an empty track. Half a second at 44100 makes 22050 samples; a
    // fraction of a sample is cut off.
    Track(float seconds, int rate)
        : rate_(rate), samples_(static_cast<size_t>(std::max(0.0f, seconds) * rate), 0.0f) {}

    // Measured from the samples really held, so a voice of this length fills the track.
    float Seconds() const {
        return static_cast<float>(samples_.size()) / static_cast<float>(rate_);
    }

    // Adds `voice(t, u)` from `start` for `length` seconds; t is seconds into the voice, u the
    // fraction of its length.
    void Add(float start, float length, const std::function<float(float, float)>& voice) {
        const auto first = static_cast<int64_t>(start * static_cast<float>(rate_));
        const auto count = static_cast<int64_t>(length * static_cast<float>(rate_));
        // A voice shorter than one sample skips the loop, so the division by count cannot meet
        // zero. u starts at 0 and stops just short of 1.
        for (int64_t i = 0; i < count; ++i) {
            const int64_t at = first + i;
            // Parts of a voice outside the track are dropped without calling it, so a voice with
            // state, such as noise, does not advance for them.
            if (at < 0 || at >= static_cast<int64_t>(samples_.size())) continue;
            const float t = static_cast<float>(i) / static_cast<float>(rate_);
            // Added, not assigned: overlapping voices mix, and their sum may pass 1 until Finish
            // scales it.
            samples_[static_cast<size_t>(at)] +=
                voice(t, static_cast<float>(i) / static_cast<float>(count));
        }
    }

    // Scales the loudest sample to `peak`.
    std::vector<float> Finish(float peak) {
        float top = 0.0f;
        for (float s : samples_)
            top = std::max(top, std::fabs(s));
        // A silent or empty track is left alone, as there is no peak to divide by. For the rest
        // only the balance between voices matters, since their common gain cancels out here.
        if (top > 0.0f)
            for (float& s : samples_)
                s *= peak / top;
        // Gives the buffer away, so a Track is used up after this call.
        return std::move(samples_);
    }

private:
    int rate_;
    std::vector<float> samples_;
};

// A small fixed noise source, so every start makes the same sounds.
class Noise {
public:
    float Next() {
        state_ = state_ * 1664525u + 1013904223u;
        // The low bits of such a generator repeat soonest, so the top 24 are used. They span 0 to
        // 16777215, which a float holds exactly, and map to -1 up to just under 1.
        return static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f;
    }

private:
    uint32_t state_ = 22222u;
};

// Falls to about 37% after 1/rate seconds: at rate 35 that is 29 ms, and after 0.12 s about 1.5%
// is left.
float Decay(float t, float rate) {
    return std::exp(-t * rate);
}

// A short attack so no clip starts with a click.
float Attack(float t, float seconds = 0.004f) {
    // Linear from 0: with the default, 1 ms in gives 0.25, and from 4 ms on the factor is 1.
    return std::min(1.0f, t / seconds);
}

// One struck tone with a softer partial above it, dying away: a pickup's chime, a card's tap.
Track Ding(float seconds, float base, float upper, float decay, int rate) {
    Track k(seconds, rate);
    k.Add(0.0f, k.Seconds(), [=](float t, float) {
        return Attack(t) * (std::sin(TAU * base * t) + 0.5f * std::sin(TAU * upper * t)) *
               Decay(t, decay);
    });
    return k;
}

// Rises over the first `in` and falls over the last `out` fraction.
float Window(float u, float in, float out) {
    // Both fractions must be above zero. With out at 0.6, u = 0.7 gives 0.3 / 0.6 = 0.5.
    return std::min({1.0f, u / in, (1.0f - u) / out});
}

// Phase of a sweep from f0 to f1 over `length` seconds (exponential), at t.
float SweepPhase(float t, float f0, float f1, float length) {
    // The phase is the integral of the gliding frequency f0 * exp(k * t); multiplying the current
    // frequency by t would overshoot the glide. From 120 to 40 Hz over 0.35 s, k is about -3.14
    // and the pitch halfway is 69 Hz. Both frequencies must be positive.
    const float k = std::log(f1 / f0) / length;
    // With equal ends k is 0 and the formula would be 0 / 0, so a steady tone is used.
    return std::fabs(k) < 1e-6f ? TAU * f0 * t : TAU * f0 * (std::exp(k * t) - 1.0f) / k;
}

float Soft(float x) {  // a gentle square: sine through a soft clip
    // Takes a phase in radians, not a frequency. The 2.5 flattens the tops, which reach tanh(2.5),
    // about 0.99.
    return std::tanh(2.5f * std::sin(x));
}

// Twelve semitones double the frequency: 12 gives 880 Hz, -12 gives 220 Hz.
float Note(int semitonesFromA4) {
    return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f);
}

// One-pole low-pass of white noise, the body of whooshes and crunches.
std::function<float(float, float)> Rumble(float cutoff, int rate, float gain) {
    // The filter's memory is held by pointer because std::function copies its target: all copies
    // then continue one stream. Call it once per sample and in order, since it ignores t and moves
    // on one step per call.
    auto noise = std::make_shared<Noise>();
    auto state = std::make_shared<float>(0.0f);
    // The share of the gap to the new noise value closed per sample; 500 Hz at 44100 gives about
    // 0.069.
    const float a = 1.0f - std::exp(-TAU * cutoff / static_cast<float>(rate));
    return [noise, state, a, gain](float, float) {
        *state += a * (noise->Next() - *state);
        return *state * gain;
    };
}

// Through the branches p divides durations and multiplies pitches and decay rates, which squeezes
// a clip in time without changing its character: shot_turret at p = 2 lasts 0.06 s and sweeps 1240
// to 440 Hz. The peaks given to Finish set how loud the clips are against each other.
std::vector<float> Effect(std::string_view name, float p, int rate) {
    Noise noise;
    // Each call draws a fresh noise value, so a voice should call it once per sample.
    const auto noiseBurst = [&noise](float t, float decay) {
        return noise.Next() * Decay(t, decay);
    };
    if (name == "shot_turret") {
        Track k(0.12f / p, rate);
        k.Add(0.0f, k.Seconds(), [&](float t, float) {
            return Attack(t) * (0.7f * std::sin(SweepPhase(t, 620.0f * p, 220.0f * p, 0.12f / p)) *
                                    Decay(t, 35.0f * p) +
                                0.35f * noiseBurst(t, 60.0f * p));
        });
        return k.Finish(0.55f);
    }
    if (name == "shot_rifle") {
        Track k(0.07f / p, rate);
        k.Add(0.0f, k.Seconds(), [&](float t, float) {
            return Attack(t, 0.002f) * (0.5f * Soft(TAU * 1250.0f * p * t) * Decay(t, 70.0f * p) +
                                        0.5f * noiseBurst(t, 90.0f * p));
        });
        return k.Finish(0.45f);
    }
    if (name == "shot_rocket") {
        Track k(0.38f / p, rate);
        const auto body = Rumble(1800.0f * p, rate, 3.0f);
        k.Add(0.0f, k.Seconds(), [&](float t, float u) {
            return Window(u, 0.15f, 0.6f) *
                   (body(t, u) + 0.3f * std::sin(SweepPhase(t, 180.0f * p, 420.0f * p, 0.38f / p)));
        });
        return k.Finish(0.5f);
    }
    if (name == "shot_tank") {
        Track k(0.35f / p, rate);
        const auto body = Rumble(500.0f * p, rate, 4.0f);
        k.Add(0.0f, k.Seconds(), [&](float t, float u) {
            return Attack(t) *
                   (std::sin(SweepPhase(t, 120.0f * p, 40.0f * p, 0.35f / p)) + 0.6f * body(t, u)) *
                   Decay(t, 11.0f * p);
        });
        return k.Finish(0.7f);
    }
    if (name == "shot_flame") {
        Track k(0.28f / p, rate);
        const auto body = Rumble(900.0f * p, rate, 3.0f);
        k.Add(0.0f, k.Seconds(), [&](float t, float u) {
            // The 30 Hz flutter is not scaled by p, so it keeps its speed at each pitch.
            return Window(u, 0.2f, 0.5f) * body(t, u) * (0.8f + 0.2f * std::sin(TAU * 30.0f * t));
        });
        return k.Finish(0.35f);
    }
    if (name == "hit") {
        Track k(0.06f / p, rate);
        k.Add(0.0f, k.Seconds(), [&](float t, float) {
            return Attack(t, 0.002f) * (std::sin(TAU * 880.0f * p * t) * Decay(t, 80.0f * p) +
                                        0.4f * noiseBurst(t, 120.0f * p));
        });
        return k.Finish(0.35f);
    }
    if (name == "mob_death") {
        Track k(0.2f / p, rate);
        k.Add(0.0f, k.Seconds(), [&](float t, float) {
            return Attack(t) *
                   (std::sin(SweepPhase(t, 480.0f * p, 110.0f * p, 0.2f / p)) +
                    0.5f * noiseBurst(t, 30.0f * p)) *
                   Decay(t, 16.0f * p);
        });
        return k.Finish(0.5f);
    }
    if (name == "module_attached") {
        Track k(0.2f / p, rate);
        const float step = 0.07f / p;
        for (int i = 0; i < 2; ++i) {
            const float f = (i == 0 ? 440.0f : 660.0f) * p;
            // The second note starts at 0.07 s, while the first still rings to 0.13 s, and ends
            // with the track at 0.2 s. f is captured by value because it belongs to the loop pass.
            k.Add(step * static_cast<float>(i), 0.13f / p, [&, f](float t, float) {
                return Attack(t) * Soft(TAU * f * t) * Decay(t, 22.0f * p);
            });
        }
        return k.Finish(0.45f);
    }
    if (name == "module_lost") {
        Track k(0.4f / p, rate);
        const auto crunch = Rumble(1200.0f * p, rate, 3.0f);
        k.Add(0.0f, k.Seconds(), [&](float t, float u) {
            return Attack(t) *
                   (Soft(SweepPhase(t, 330.0f * p, 90.0f * p, 0.4f / p)) * 0.6f + crunch(t, u)) *
                   Decay(t, 8.0f * p);
        });
        return k.Finish(0.6f);
    }
    if (name == "orb") {
        return Ding(0.15f / p, 1320.0f * p, 1980.0f * p, 28.0f * p, rate).Finish(0.3f);
    }
    if (name == "bonus" || name == "chest" || name == "level_up" || name == "game_over") {
        // Arpeggios: bonus a quick rise, chest a sparkle, level-up a bright major run, the
        // end of a run a slow fall in minor.
        struct Arp {
            std::vector<int> notes;  // semitones from A4
            float step, ring, decay;
            bool square;
        };
        const Arp arp = name == "bonus"      ? Arp{{7, 12, 16}, 0.06f, 0.2f, 14.0f, false}
                        : name == "chest"    ? Arp{{12, 19, 16, 24, 28}, 0.07f, 0.35f, 9.0f, false}
                        : name == "level_up" ? Arp{{3, 7, 10, 15, 19}, 0.08f, 0.45f, 6.0f, true}
                                             : Arp{{-2, -5, -9, -14}, 0.28f, 0.6f, 4.0f, true};
        const float step = arp.step / p;
        const float ring = arp.ring / p;
        // Room for one step per note plus a full ring, so the last note is not cut off: bonus
        // takes 3 * 0.06 + 0.2 = 0.38 s, and its last note runs from 0.12 to 0.32 s.
        Track k(step * static_cast<float>(arp.notes.size()) + ring, rate);
        for (size_t i = 0; i < arp.notes.size(); ++i) {
            const float f = Note(arp.notes[i]) * p;
            k.Add(step * static_cast<float>(i), ring, [&, f](float t, float u) {
                const float tone =
                    arp.square ? 0.6f * Soft(TAU * f * t) + 0.4f * std::sin(TAU * 2.0f * f * t)
                               : std::sin(TAU * f * t) + 0.3f * std::sin(TAU * 3.0f * f * t);
                // The closing window is needed because Decay alone leaves a remainder: game_over's
                // notes would stop at e^-2.4, about 9%, and click.
                return Attack(t) * tone * Decay(t, arp.decay * p) * Window(u, 0.01f, 0.2f);
            });
        }
        return k.Finish(name == "game_over" ? 0.6f : 0.45f);
    }
    if (name == "card") {
        return Ding(0.14f / p, 300.0f * p, 600.0f * p, 30.0f * p, rate).Finish(0.5f);
    }
    if (name == "boss_warning") {
        Track k(1.3f / p, rate);
        const auto growl = Rumble(400.0f * p, rate, 2.0f);
        for (int i = 0; i < 2; ++i) {
            // Two growls overlap between 0.55 and 0.7 s, and the second ends at 1.25 s, inside the
            // track. Both draw on one Rumble, so the second continues its noise instead of
            // repeating it.
            k.Add(0.55f / p * static_cast<float>(i), 0.7f / p, [&](float t, float u) {
                const float saw = 2.0f * std::fmod(70.0f * p * t, 1.0f) - 1.0f;
                return Window(u, 0.1f, 0.4f) * (0.6f * saw + growl(t, u)) *
                       (0.7f + 0.3f * std::sin(TAU * 9.0f * t));
            });
        }
        return k.Finish(0.7f);
    }
    // A name without a branch gives an empty clip, which the caller passes on.
    return {};
}

// Music: four bars of four beats, looped; every voice ends inside the loop, so the seam is
// silent of clicks.
std::vector<float> Music(std::string_view name, int rate) {
    const bool run = name == "music_run";
    const float beat = run ? 60.0f / 124.0f : 60.0f / 76.0f;
    // Eight bars take the four chords round twice: 32 beats, about 15.5 s for the run and 25.3 s
    // for the menu.
    const int bars = 8;
    Track k(beat * 4.0f * static_cast<float>(bars), rate);
    // Am F C G (menu) and Am F G Em (run), as semitones from A4 of the chord's notes.
    const std::vector<std::vector<int>> chords =
        run ? std::vector<std::vector<int>>{{0, 3, 7}, {-4, 0, 3}, {-2, 2, 5}, {-5, -2, 2}}
            : std::vector<std::vector<int>>{{0, 3, 7}, {-4, 0, 3}, {-9, -5, -2}, {-2, 2, 5}};
    Noise noise;
    for (int bar = 0; bar < bars; ++bar) {
        const std::vector<int>& chord = chords[static_cast<size_t>(bar) % chords.size()];
        const float start = beat * 4.0f * static_cast<float>(bar);
        // A pad under the whole bar.
        for (int n : chord) {
            const float f = Note(n - 12);
            // The window brings the pad to silence at both ends of its bar, so chord changes and
            // the loop's seam do not click. The upper partial at 2.003 instead of 2 drifts slowly
            // against the tone.
            k.Add(start, beat * 4.0f, [f](float t, float u) {
                return 0.18f * Window(u, 0.2f, 0.25f) *
                       (std::sin(TAU * f * t) + 0.3f * std::sin(TAU * 2.003f * f * t));
            });
        }
        // The bass on the root.
        const float bass = Note(chord[0] - 24);
        for (int b = 0; b < 4; ++b) {
            // The menu has bass on beats 0 and 2 only.
            if (!run && b % 2 == 1) continue;
            k.Add(start + beat * static_cast<float>(b), beat * 0.9f, [bass, run](float t, float u) {
                return (run ? 0.45f : 0.3f) * Attack(t, 0.01f) * Window(u, 0.05f, 0.3f) *
                       Soft(TAU * bass * t) * Decay(t, 3.0f);
            });
        }
        // A plucked line over it.
        for (int s = 0; s < (run ? 8 : 4); ++s) {
            // Steps through the chord by twos, shifted by the bar: bar 0 starts with notes 0, 2,
            // 1, 0, the fourth an octave up. The 3 relies on three-note chords.
            const int pick = chord[static_cast<size_t>((s * 2 + bar) % 3)] + (s % 4 == 3 ? 12 : 0);
            const float f = Note(pick);
            const float step = run ? beat * 0.5f : beat;
            k.Add(start + step * static_cast<float>(s), step, [f](float t, float u) {
                return 0.12f * Attack(t) * Window(u, 0.02f, 0.2f) * std::sin(TAU * f * t) *
                       Decay(t, 7.0f);
            });
        }
        if (!run) continue;
        // Drums: a kick on every beat, a hat between.
        for (int b = 0; b < 4; ++b) {
            k.Add(start + beat * static_cast<float>(b), 0.2f, [](float t, float u) {
                return 0.6f * Window(u, 0.01f, 0.3f) *
                       std::sin(SweepPhase(t, 140.0f, 45.0f, 0.2f)) * Decay(t, 18.0f);
            });
            // The noise is shared by reference, so successive hats differ instead of repeating one
            // burst.
            k.Add(start + beat * (static_cast<float>(b) + 0.5f), 0.05f, [&noise](float t, float u) {
                return 0.08f * Window(u, 0.05f, 0.5f) * noise.Next() * Decay(t, 60.0f);
            });
        }
    }
    return k.Finish(0.5f);
}

}  // namespace

const std::vector<std::string_view>& SynthesisedSounds() {
    using S = SoundClips;
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. A name added here also needs a branch in Effect, or it yields an empty clip.
    static const std::vector<std::string_view> NAMES = {
        S::SHOT_TURRET, S::SHOT_ROCKET, S::SHOT_RIFLE,      S::SHOT_TANK,    S::SHOT_FLAME,
        S::HIT,         S::MOB_DEATH,   S::MODULE_ATTACHED, S::MODULE_LOST,  S::ORB,
        S::BONUS,       S::LEVEL_UP,    S::CARD_PLACED,     S::BOSS_WARNING, S::CHEST,
        S::GAME_OVER,   S::MUSIC_MENU,  S::MUSIC_RUN};
    return NAMES;
}

bool IsMusicTrack(std::string_view name) {
    return name == SoundClips::MUSIC_MENU || name == SoundClips::MUSIC_RUN;
}

std::vector<float> SynthesiseSound(std::string_view name, float pitch, int sampleRate) {
    // Written as a negation so that a NaN pitch is turned away too; the clips divide by both
    // values.
    if (sampleRate <= 0 || !(pitch > 0.0f)) return {};
    if (IsMusicTrack(name)) return Music(name, sampleRate);
    return Effect(name, pitch, sampleRate);
}

}  // namespace dg
