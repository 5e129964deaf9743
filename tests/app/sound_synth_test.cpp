#include "app/sound_synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "services/sound_service.h"

namespace dg {
namespace {

// Every clip the game names is made: audible, never clipped, short for effects, and the
// music loops without a click at its seam. A higher pitch makes a shorter clip.
TEST(SynthesiseSound, MakesEveryClipTheGameNames) {
    ASSERT_FALSE(SynthesisedSounds().empty());
    for (std::string_view name : SynthesisedSounds()) {
        const std::vector<float> samples = SynthesiseSound(name);
        ASSERT_FALSE(samples.empty()) << name;
        float peak = 0.0f;
        for (float s : samples) {
            ASSERT_TRUE(std::isfinite(s)) << name;
            peak = std::max(peak, std::fabs(s));
        }
        EXPECT_GT(peak, 0.2f) << name;
        EXPECT_LE(peak, 1.0f) << name;
        const float seconds = static_cast<float>(samples.size()) / SYNTH_SAMPLE_RATE;
        if (IsMusicTrack(name)) {
            EXPECT_GT(seconds, 8.0f) << name;
            EXPECT_LT(std::fabs(samples.front() - samples.back()), 0.05f) << name;
        } else {
            EXPECT_LT(seconds, 2.0f) << name;
            EXPECT_LT(SynthesiseSound(name, 1.08f).size(), samples.size()) << name;
        }
    }
    EXPECT_TRUE(SynthesiseSound("no_such_clip").empty());
    EXPECT_TRUE(SynthesiseSound(SoundClips::HIT, 0.0f).empty());
}

}  // namespace
}  // namespace dg
